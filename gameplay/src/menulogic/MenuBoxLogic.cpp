#include "menulogic/MenuBoxLogic.h"

#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "platform/os/Assert.h"
#include "serializer/JsonRead.h"

#include <cstring>
#include <imgui.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
constexpr const char* kOn = " ON";
constexpr const char* kOff = " OFF";

bool InEditor()
{
    return (*GameClass::GetInstance())->mbEditorMode;
}

// A neighbour name as read: required, and the empty name means "None".
std::string ReadName(const nlohmann::json& record, const char* key)
{
    std::string name = Member(record, key).get<std::string>();
    return name.empty() ? std::string("None") : name;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// A text field for an object name; the buffer holds any name a level designer would type.
bool NameField(const char* label, std::string& name)
{
    char buffer[64];
    std::strncpy(buffer, name.c_str(), sizeof(buffer) - 1);
    buffer[sizeof(buffer) - 1] = '\0';
    if (!ImGui::InputText(label, buffer, sizeof(buffer)))
        return false;
    name = buffer;
    return true;
}
} // namespace

MenuBoxLogic::MenuBoxLogic(const MenuBoxLogic& other)
    : TComp<MenuBoxLogic, IComp>(other), mActive(other.mActive), mLeft(other.mLeft), mRight(other.mRight),
      mUp(other.mUp), mDown(other.mDown), mOuter(other.mOuter), mFunctionNum(other.mFunctionNum),
      mOnOff(other.mOnOff), mbOn(other.mbOn), mSavedText(other.mSavedText), mSavedVolume(other.mSavedVolume)
{
}

MenuBoxLogic::~MenuBoxLogic()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveBox(this);
}

TextComp* MenuBoxLogic::Text() const
{
    return MenuObjects::TextOf(mOwner);
}

Sprite* MenuBoxLogic::OutlineSprite() const
{
    return MenuObjects::SpriteOf(mOuterObject);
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
    if (text == nullptr)
        AssertFailed("mText != nullptr", __FILE__, __LINE__);
    const bool editor = InEditor();
    if (!editor)
        (*MenuManager::GetInstance())->AddBox(this);
    mSavedText = text != nullptr ? text->mDisplayText : std::string();
    if (mOnOff && !editor && text != nullptr)
    {
        // A level saved while the game ran holds the suffix already; it is shown once.
        if (EndsWith(mSavedText, kOn))
            mSavedText.resize(mSavedText.size() - std::strlen(kOn));
        else if (EndsWith(mSavedText, kOff))
            mSavedText.resize(mSavedText.size() - std::strlen(kOff));
        const Window* window = (*GameClass::GetInstance())->mWindow;
        mbOn = !(mOwner != nullptr && mOwner->mName == "FullScreenBox" && window != nullptr &&
                 !window->mbFullScreen);
        text->mDisplayText = mSavedText + (mbOn ? kOn : kOff);
    }
    mSavedVolume = 0.0f;
    mbInitialized = true;
    if (mActive)
        OnSelect();
}

void MenuBoxLogic::Shutdown()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveBox(this);
    if (!mbInitialized)
        return;
    mbInitialized = false;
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

MenuBoxLogic* MenuBoxLogic::FindBox(const std::string& name, const char* assertion)
{
    if (IsNone(name))
        return nullptr;
    GameObject* object = MenuObjects::Find(name.c_str());
    MenuBoxLogic* box = object != nullptr ? object->GetComponent<MenuBoxLogic>() : nullptr;
    if (box == nullptr)
        AssertFailed(assertion, __FILE__, __LINE__);
    return box;
}

void MenuBoxLogic::LinkNeighbours()
{
    mLeftBox = FindBox(mLeft, "mLeft != nullptr");
    mRightBox = FindBox(mRight, "mRight != nullptr");
    mUpBox = FindBox(mUp, "mUp != nullptr");
    mDownBox = FindBox(mDown, "mDown != nullptr");
    mOuterObject = IsNone(mOuter) ? nullptr : MenuObjects::Find(mOuter.c_str());
    if (mOuterObject != nullptr && mOwner != nullptr)
        MenuObjects::MoveTo(mOuterObject, mOwner->mPosition);
}

void MenuBoxLogic::Unlink(const MenuBoxLogic* box)
{
    for (MenuBoxLogic** link : {&mLeftBox, &mRightBox, &mUpBox, &mDownBox})
        if (*link == box)
            *link = nullptr;
}

void MenuBoxLogic::RunFunction() const
{
    (*MenuManager::GetInstance())->RunFunction(mFunctionNum);
}

void MenuBoxLogic::TurnChannelBackOn()
{
    if (TextComp* text = Text())
        text->mDisplayText = mSavedText + kOn;
    mSavedVolume = 0.0f;
    mbOn = true;
}

void MenuBoxLogic::FromJson(const nlohmann::json& record)
{
    mLeft = ReadName(record, "mLeft");
    mRight = ReadName(record, "mRight");
    mDown = ReadName(record, "mDown");
    mUp = ReadName(record, "mUp");
    mFunctionNum = ReadInt(record, "mFunctionNum");
    mActive = ReadBool(record, "mActive");
    if (record.contains("mOuter"))
        mOuter = ReadName(record, "mOuter");
    if (record.contains("mOnOff"))
        mOnOff = ReadBool(record, "mOnOff");
    // Kept as read, so saving writes back what the file said.
    if (!MenuManager::IsFunctionNumber(mFunctionNum))
        std::cerr << "MenuBoxLogic of \"" << (mOwner != nullptr ? mOwner->mName : std::string())
                  << "\": mFunctionNum " << mFunctionNum << " names no menu function (0 to "
                  << kMenuFunctionCount - 1 << "); the box does nothing when confirmed" << std::endl;
}

void MenuBoxLogic::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["mLeft"] = mLeft;
    record["mRight"] = mRight;
    record["mDown"] = mDown;
    record["mUp"] = mUp;
    record["mOuter"] = mOuter;
    record["mActive"] = mActive;
    record["mFunctionNum"] = mFunctionNum;
    record["mOnOff"] = mOnOff;
}

void MenuBoxLogic::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<MenuBoxLogic*>(other);
    if (source == nullptr)
        return;
    mLeft = source->mLeft;
    mRight = source->mRight;
    mUp = source->mUp;
    mDown = source->mDown;
    mOuter = source->mOuter;
    mActive = source->mActive;
    mFunctionNum = source->mFunctionNum;
    mOnOff = source->mOnOff;
}

bool MenuBoxLogic::Equals(IComp* other)
{
    auto* o = dynamic_cast<MenuBoxLogic*>(other);
    return o != nullptr && typeid(*o) == typeid(*this) && o->mLeft == mLeft && o->mRight == mRight &&
           o->mUp == mUp && o->mDown == mDown && o->mOuter == mOuter && o->mActive == mActive &&
           o->mFunctionNum == mFunctionNum && o->mOnOff == mOnOff;
}

bool MenuBoxLogic::EditNeighbourFields(bool leftRight)
{
    bool changed = false;
    if (leftRight)
    {
        changed |= NameField("Left Box", mLeft);
        changed |= NameField("Right Box", mRight);
    }
    changed |= NameField("Up Box", mUp);
    changed |= NameField("Down Box", mDown);
    return changed;
}

bool MenuBoxLogic::Edit()
{
    const HeaderState header = BeginEditHeader("MenuBox");
    if (header != HeaderState::Open)
        return header == HeaderState::Removed;
    bool changed = ImGui::Checkbox("Starting box", &mActive);
    changed |= ImGui::Checkbox("On/Off box", &mOnOff);
    changed |= EditNeighbourFields(true);
    ImGui::Text("Back Box");
    changed |= NameField("Outer Box", mOuter);
    ImGui::Text("Function");
    const MenuManager& menus = **MenuManager::GetInstance();
    if (menus.mFunctionNames != nullptr)
        changed |= ImGui::Combo("##Function", &mFunctionNum, menus.mFunctionNames);
    EndEditHeader();
    return changed;
}
