/*
 * Implements one selectable menu entry: its text, its neighbours by name, and the function it
 * runs. Initialize registers the box with the MenuManager and saves its text, LinkNeighbours
 * resolves the names to handles, and Shutdown unregisters it and puts the text back. An on/off box
 * shows its state as a suffix on the saved text, which itself stays free of it. In the editor a
 * box is neither registered nor given a suffix.
 */
#include "menulogic/MenuBoxLogic.h"

#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "menulogic/MenuFields.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "platform/os/Assert.h"
#include "serializer/FieldTable.h"

#include <cstring>
#include <imgui.h>
#include <iostream>
#include <typeinfo>

namespace
{
// The leading space belongs to the suffix, so stripping it leaves no trailing blank and a word
// that merely ends in "ON" does not match.
constexpr const char* kOn = " ON";
constexpr const char* kOff = " OFF";

bool InEditor()
{
    return (*GameClass::GetInstance())->mbEditorMode;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    // The size test must come first: for a shorter text the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Kept as read, so saving writes back what the file said; confirming such a box does nothing.
void ReadFunctionNumber(MenuBoxLogic& box, const nlohmann::json& record)
{
    box.mFunctionNum = ReadInt(record, "mFunctionNum");
    if (!MenuManager::IsFunctionNumber(box.mFunctionNum))
        std::cerr << "MenuBoxLogic of \""
                  << (box.GetOwner() != nullptr ? box.GetOwner()->mName : std::string())
                  << "\": mFunctionNum " << box.mFunctionNum << " names no menu function (0 to "
                  << kMenuFunctionCount - 1 << "); the box does nothing when confirmed" << std::endl;
}

bool EditFunction(MenuBoxLogic& box)
{
    ImGui::Text("Function");
    const char* names = (*MenuManager::GetInstance())->mFunctionNames;
    // The combo needs the manager's list of names; without it nothing is drawn and the number
    // stays unchanged.
    return names != nullptr && ImGui::Combo("##Function", &box.mFunctionNum, names);
}

bool EditOuter(MenuBoxLogic& box)
{
    ImGui::Text("Back Box");
    return MenuFields::EditName("Outer Box", box.mOuter);
}
} // namespace

const IFieldTable* MenuBoxLogic::GetFieldTable() const
{
    using F = Field<MenuBoxLogic>;
    using B = MenuBoxLogic;
    static const FieldTable<MenuBoxLogic> table{
        F("mActive", &B::mActive).Label("Starting box"),
        // Optional; at run time the state lives in mbOn, so this stays what the file said.
        F("mOnOff", &B::mOnOff).Label("On/Off box").Optional(),
        F("mLeft", &B::mLeft)
            .Label("Left Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mLeft = MenuFields::ReadName(r, "mLeft"); }),
        F("mRight", &B::mRight)
            .Label("Right Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mRight = MenuFields::ReadName(r, "mRight"); }),
        F("mUp", &B::mUp)
            .Label("Up Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mUp = MenuFields::ReadName(r, "mUp"); }),
        F("mDown", &B::mDown)
            .Label("Down Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mDown = MenuFields::ReadName(r, "mDown"); }),
        F("mOuter", &B::mOuter)
            .Optional()
            .ReadWith(
                [](B& b, const nlohmann::json& r)
                {
                    // Without the key mOuter keeps its value.
                    if (r.contains("mOuter"))
                        b.mOuter = MenuFields::ReadName(r, "mOuter");
                })
            .EditWith(&EditOuter),
        F("mFunctionNum", &B::mFunctionNum).ReadWith(&ReadFunctionNumber).EditWith(&EditFunction),
    };
    return &table;
}

// The neighbour and outline handles and mbInitialized are left out on purpose of this list, so a
// copy starts unlinked and uninitialized. It needs its own Initialize and LinkNeighbours. A new
// saved field must be added here by hand.
MenuBoxLogic::MenuBoxLogic(const MenuBoxLogic& other)
    : TComp<MenuBoxLogic, IComp>(other), mActive(other.mActive), mLeft(other.mLeft), mRight(other.mRight),
      mUp(other.mUp), mDown(other.mDown), mOuter(other.mOuter), mFunctionNum(other.mFunctionNum),
      mOnOff(other.mOnOff), mbOn(other.mbOn), mSavedText(other.mSavedText), mSavedVolume(other.mSavedVolume)
{
}

MenuBoxLogic::~MenuBoxLogic()
{
    // The manager holds a raw pointer from AddBox, so a box destroyed without Shutdown must still
    // be removed. The manager may already be gone.
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveBox(this);
}

bool MenuBoxLogic::Edit()
{
    return EditFields("MenuBox");
}

bool MenuBoxLogic::Equals(IComp* other)
{
    // The exact type is compared first, so a derived box such as an AudioBarLogic never equals a
    // plain one, and FieldsEqual gets only an object of the same type.
    return other != nullptr && typeid(*other) == typeid(*this) && FieldsEqual(*other);
}

TextComp* MenuBoxLogic::Text() const
{
    return MenuObjects::TextOf(mOwner);
}

Sprite* MenuBoxLogic::OutlineSprite() const
{
    return MenuObjects::SpriteOf(Outline());
}

void MenuBoxLogic::SetTextColor(const Color& color) const
{
    if (TextComp* text = Text())
        text->mTextColor = color;
}

void MenuBoxLogic::SetOutlineTexture(const char* path) const
{
    if (Sprite* outline = OutlineSprite())
        outline->SetTexture(path);
}

void MenuBoxLogic::Initialize()
{
    TextComp* text = Text();
    // A missing text is reported, and the steps below allow for null: the saved text is then empty
    // and no suffix is shown.
    if (text == nullptr)
        AssertFailed("mText != nullptr", __FILE__, __LINE__);
    const bool editor = InEditor();
    if (!editor)
        (*MenuManager::GetInstance())->AddBox(this);
    mSavedText = text != nullptr ? text->mDisplayText : std::string();
    // "Music OFF" is saved as "Music" and, as the box starts on, shown as "Music ON". In the
    // editor the text stays untouched, so no suffix is added to what is being edited.
    if (mOnOff && !editor && text != nullptr)
    {
        // A level saved while the game ran holds the suffix already; it is shown once.
        if (EndsWith(mSavedText, kOn))
            mSavedText.resize(mSavedText.size() - std::strlen(kOn));
        else if (EndsWith(mSavedText, kOff))
            mSavedText.resize(mSavedText.size() - std::strlen(kOff));
        const Window* window = (*GameClass::GetInstance())->mWindow;
        // An on/off box starts on, except "FullScreenBox" while the window is not full screen.
        mbOn = !(mOwner != nullptr && mOwner->mName == "FullScreenBox" && window != nullptr &&
                 !window->mbFullScreen);
        text->mDisplayText = mSavedText + (mbOn ? kOn : kOff);
    }
    mSavedVolume = 0.0f;
    mbInitialized = true;
    // Comes last, since OnSelect is virtual and colours the text of a box that is already set up.
    if (mActive)
        OnSelect();
}

void MenuBoxLogic::Shutdown()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveBox(this);
    // Lets the text be restored once per Initialize; a second Shutdown, or one without Initialize,
    // leaves it alone.
    if (!mbInitialized)
        return;
    mbInitialized = false;
    // Initialize changed no text here, and restoring the saved one would undo edits made since.
    if (InEditor())
        return;
    if (TextComp* text = Text())
        text->mDisplayText = mSavedText;
}

void MenuBoxLogic::OnSelect()
{
    SetTextColor(MenuColors::kSelected);
}

void MenuBoxLogic::OnDeselect()
{
    SetTextColor(MenuColors::kUnselected);
}

// Resolves a neighbour's name to a handle. A name that stands for none gives an empty handle
// silently; a missing object, or one without a MenuBoxLogic, is reported with the caller's
// assertion text and also gives an empty handle.
ObjectHandle MenuBoxLogic::FindBox(const std::string& name, const char* assertion)
{
    if (IsNone(name))
        return ObjectHandle();
    GameObject* object = MenuObjects::Find(name.c_str());
    if (object == nullptr || object->GetComponent<MenuBoxLogic>() == nullptr)
    {
        AssertFailed(assertion, __FILE__, __LINE__);
        return ObjectHandle();
    }
    return object->GetHandle();
}

// The neighbours are looked up by name, so their objects must exist before this runs. Calling it
// again replaces the handles.
void MenuBoxLogic::LinkNeighbours()
{
    mLeftBox = FindBox(mLeft, "mLeft != nullptr");
    mRightBox = FindBox(mRight, "mRight != nullptr");
    mUpBox = FindBox(mUp, "mUp != nullptr");
    mDownBox = FindBox(mDown, "mDown != nullptr");
    // Unlike a neighbour, an outline that is not found is not reported; the handle just stays
    // empty.
    GameObject* outline = IsNone(mOuter) ? nullptr : MenuObjects::Find(mOuter.c_str());
    mOuterObject = outline != nullptr ? outline->GetHandle() : ObjectHandle();
    // The outline is centred on the box's position now; it is not moved here again if the box
    // moves later.
    if (outline != nullptr && mOwner != nullptr)
        MenuObjects::MoveTo(outline, mOwner->mPosition);
}

void MenuBoxLogic::RunFunction() const
{
    (*MenuManager::GetInstance())->RunFunction(mFunctionNum);
}

void MenuBoxLogic::TurnChannelBackOn()
{
    // Built from the saved text rather than the shown one, so "Music OFF" turns into "Music ON"
    // instead of gaining a second suffix.
    if (TextComp* text = Text())
        text->mDisplayText = mSavedText + kOn;
    // Cleared together with the switch to on, the same value Initialize gives it.
    mSavedVolume = 0.0f;
    mbOn = true;
}
