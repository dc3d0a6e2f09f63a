/*
 * Lets the hero pick up an object or talk to it when he is within range. Update makes the prompt,
 * measures the distance and calls Interact, which chooses PickUp or Talk by the owner's tag. Talk
 * advances text_interactions, the number of the shown line counted from 1, with 0 before the
 * first. ShowDialogue switches the box, the hero's freeze, the dimming and the menu mode together,
 * and ShowLine fills in text and portrait. Box, face and fader are level objects found by name and
 * not owned here, so a dialogue that was opened has to be closed again.
 */
#include "logiccomponents/InteractionComponent.h"

#include "CameraLogic.h"
#include "EditorFlags.h"
#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameNames.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/CameraComp.h"
#include "graphics/EditorWidgets.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "graphics/text/TextManager.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerInfo.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"
#include "statemachine/Actor.h"

#include <imgui.h>
#include <iostream>

namespace
{
constexpr int kButtonA = 0;
const Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// An empty name stands for a line without a portrait.
std::string FaceName(const TextAndFace& line)
{
    return line.mFace != nullptr ? line.mFace->GetName() : std::string();
}

void ReadLines(InteractionComponent& c, const nlohmann::json& record)
{
    const nlohmann::json& lines = Member(record, "mTextsAndFaces");
    if (lines.is_null())
        return;
    // Collected apart from the component: "text" is required and at() throws without it, and the
    // old lines are then still whole.
    std::vector<TextAndFace> read;
    for (const nlohmann::json& element : lines)
    {
        TextAndFace line;
        line.mText = element.at("text").get<int>();
        const nlohmann::json& face = Member(element, "face");
        if (!face.is_null())
            FieldRead(line.mFace, face, FieldInfo());
        read.push_back(line);
    }
    c.mTextsAndFaces = std::move(read);
}

void WriteLines(const InteractionComponent& c, nlohmann::json& record)
{
    nlohmann::json& lines = record["mTextsAndFaces"];
    // Without lines the key stays null, which ReadLines treats as nothing stored. The first
    // push_back turns the null into an array, and each line becomes an object with "text" and
    // "face".
    lines = nullptr;
    for (const TextAndFace& line : c.mTextsAndFaces)
        lines.push_back({{"text", line.mText}, {"face", FaceName(line)}});
}

// The lines are replaced, never appended: an undo or an archetype apply would otherwise double them.
void CopyLines(InteractionComponent& to, const InteractionComponent& from)
{
    to.mTextsAndFaces = from.mTextsAndFaces;
}

bool SameLines(const InteractionComponent& a, const InteractionComponent& b)
{
    return a.mTextsAndFaces == b.mTextsAndFaces;
}

void ReadTimer(InteractionComponent& c, const nlohmann::json& record)
{
    const nlohmann::json& value = Member(record, "timer");
    if (!value.is_null())
        c.timer = value.get<double>();
}

void WriteTimer(const InteractionComponent& c, nlohmann::json& record)
{
    record["timer"] = c.timer;
}

void CopyTimer(InteractionComponent& to, const InteractionComponent& from)
{
    to.timer = from.timer;
}

bool SameTimer(const InteractionComponent& a, const InteractionComponent& b)
{
    return a.timer == b.timer;
}

// The owner's tag decides which group of fields the inspector shows. Without an owner neither this
// nor IsPickable holds.
bool IsTalker(const InteractionComponent& c)
{
    return c.GetOwner() != nullptr && c.GetOwner()->Tag == static_cast<int>(ObjectTag::TextObject);
}
bool IsPickable(const InteractionComponent& c)
{
    return c.GetOwner() != nullptr && c.GetOwner()->Tag == static_cast<int>(ObjectTag::Pickable);
}
bool PicksWithCinematic(const InteractionComponent& c)
{
    return IsPickable(c) && c.Go_To_Destination;
}
// The two speeds are offered only for a pickup that starts a cinematic without a fade.
bool ShowsSpeeds(const InteractionComponent& c)
{
    return PicksWithCinematic(c) && !c.Fade_Transition;
}

// The texture combo of one line's portrait: " - Default - " clears it.
bool FaceCombo(TextAndFace& line)
{
    bool changed = false;
    // A copy of the name, taken before the list is drawn: a pick changes line.mFace while the loop
    // still compares with the old choice.
    const std::string current = FaceName(line);
    if (ImGui::BeginCombo(" Texture", current.empty() ? " - Default - " : current.c_str()))
    {
        if (ImGui::Selectable(" - Default - ", line.mFace == nullptr))
        {
            line.mFace = nullptr;
            changed = true;
        }
        ActualResourceManager& resources = **ActualResourceManager::GetInstance();
        for (const std::string& name : resources.mNames[ActualResourceManager::KIND_TEXTURE])
        {
            if (ImGui::Selectable(name.c_str(), name == current))
            {
                line.mFace = resources.GetResource<Texture>(name);
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool EditLines(InteractionComponent& c)
{
    bool changed = false;
    ImGui::Text("interaction text");
    if (ImGui::Button("Add new text"))
    {
        c.mTextsAndFaces.push_back(TextAndFace());
        changed = true;
    }
    for (size_t i = 0; i < c.mTextsAndFaces.size(); ++i)
    {
        // The lines draw widgets with the same labels. The index as ID keeps them apart, or ImGui
        // would take them for one widget.
        ImGui::PushID(static_cast<int>(i));
        TextAndFace& line = c.mTextsAndFaces[i];
        // TextLineCombo writes the number in place, so a change is found by comparing it with the
        // value before.
        const int before = line.mText;
        (*TextManager::GetInstance())->TextLineCombo(&line.mText);
        changed |= line.mText != before;
        changed |= FaceCombo(line);
        ImGui::PopID();
    }
    return changed;
}
} // namespace

const IFieldTable* InteractionComponent::GetFieldTable() const
{
    using F = Field<InteractionComponent>;
    using C = InteractionComponent;
    // The lines and the timer pass no edit function. The lines are drawn by EditLines, which Edit
    // calls for talkers.
    static const FieldTable<C> table{
        F("range", &C::range).Label("Range").Optional(),
        F("Automatic", &C::Automatic).Label("Automatic").Optional().ShowIf(&IsTalker),
        F("interact_once", &C::interact_once).Label("Interact Once").Optional().ShowIf(&IsTalker),
        F("Pause", &C::Pause).Label("Pause Game").Optional().ShowIf(&IsTalker),
        F("Tutorial", &C::Tutorial).Label("Tutorial Mode").Optional().ShowIf(&IsTalker),
        F::Custom("mTextsAndFaces", &ReadLines, &WriteLines, &CopyLines, &SameLines, nullptr),
        F("Go_To_Destination", &C::Go_To_Destination)
            .Label("Go To Destination")
            .Optional()
            .ShowIf(&IsPickable),
        F("automatic_piclable", &C::automatic_piclable).Label("Automatic ").Optional().ShowIf(&IsPickable),
        F("Fade_Transition", &C::Fade_Transition)
            .Label("Fade Transition")
            .Optional()
            .ShowIf(&PicksWithCinematic),
        F("Cinematic", &C::Cinematic).Label("Cinematic").Optional().ShowIf(&PicksWithCinematic),
        F("Scalar_multiplier", &C::Scalar_multiplier)
            .Label("Scalar multiplier")
            .Optional()
            .Drag(0.1f)
            .ShowIf(&PicksWithCinematic),
        F("Delay", &C::Delay).Label("Delay").Optional().ShowIf(&PicksWithCinematic),
        F("Scale_Speed", &C::Scale_Speed).Label("Scale Speed").Optional().Drag(0.1f).ShowIf(&ShowsSpeeds),
        F("Move_Speed", &C::Move_Speed).Label("Move Speed").Optional().Drag(0.1f).ShowIf(&ShowsSpeeds),
        F("Destination", &C::Destination).Label("Destination").Optional().ShowIf(&PicksWithCinematic),
        F("mbShowText", &C::mbShowText).Optional().Hidden(),
        F::Custom("timer", &ReadTimer, &WriteTimer, &CopyTimer, &SameTimer, nullptr),
        F("text_interactions", &C::text_interactions).Optional().Hidden(),
    };
    return &table;
}

// Clears the run-time state in the copy. With the source's prompt handle the clone would make no
// prompt of its own, and its Shutdown would remove the one that belongs to the source.
IComp* InteractionComponent::Clone()
{
    auto* copy = static_cast<InteractionComponent*>(TComp<InteractionComponent, ILogic>::Clone());
    copy->mPrompt = ObjectHandle();
    copy->mbDialogueOpen = false;
    copy->mbInRange = false;
    copy->mReports = Reports();
    copy->mbDraggingDestination = false;
    return copy;
}

void InteractionComponent::Initialize()
{
    // A new start of the level makes a new prompt.
    mReports.mbPrompt = false;
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
}

// Returns the held object while its handle still leads to one, otherwise searches by name and
// keeps the new handle. A failed search is repeated at the next call, so an object that appears
// later is still found; only the message is limited to one for each flag.
GameObject* InteractionComponent::Shared(ObjectHandle& handle, const char* name, bool& reported)
{
    if (GameObject* object = handle.Get())
        return object;
    if (GameObject* found = FindLevelObject(name))
    {
        handle = found->GetHandle();
        return found;
    }
    if (!reported)
    {
        reported = true;
        std::cerr << "InteractionComponent of \"" << (mOwner != nullptr ? mOwner->mName : std::string())
                  << "\": no object \"" << name << "\" in the level" << std::endl;
    }
    return nullptr;
}

PlayerInfo* InteractionComponent::Info() const
{
    return mPlayer.Get<PlayerInfo>();
}

Sprite* InteractionComponent::BoxSprite()
{
    GameObject* box = Shared(mBox, "BoxText", mReports.mbBox);
    return box != nullptr ? box->GetComponent<Sprite>() : nullptr;
}

// Sprite and text sit on the same object, so BoxSprite and BoxText share one handle and one report
// flag.
TextComp* InteractionComponent::BoxText()
{
    GameObject* box = Shared(mBox, "BoxText", mReports.mbBox);
    return box != nullptr ? box->GetComponent<TextComp>() : nullptr;
}

Sprite* InteractionComponent::FaceSprite()
{
    GameObject* face = Shared(mFace, "ConversationFace", mReports.mbFace);
    return face != nullptr ? face->GetComponent<Sprite>() : nullptr;
}

bool InteractionComponent::InteractPressed()
{
    // The slot is looked up at the first call and then shared by all components of this type.
    static const int space = InputHandler::KeySlot(SDLK_SPACE);
    InputHandler& input = **InputHandler::GetInstance();
    return input.IsKeyTriggered(space) || input.IsButtonTriggered(kButtonA);
}

void InteractionComponent::SetPromptVisible(bool visible) const
{
    if (TextComp* text = mPrompt.Get<TextComp>())
        text->mbTextVisible = visible;
}

void InteractionComponent::Update()
{
    if (mOwner == nullptr)
        return;
    if (mPrompt.IsNull() && !mReports.mbPrompt)
    {
        // Made once: a prompt removed with its level is not made again for this component.
        mReports.mbPrompt = true;
        if (GameObject* prompt = CreateFromArchetype("InteractButton"))
        {
            // Places the prompt above the owner by half its height plus 50 units: with y 200 and
            // mScale.y 80 that is 200 + 50 + 40 = 290.
            const Vec2 at{mOwner->mPosition.x, mOwner->mPosition.y + 50.0f + 0.5f * mOwner->mScale.y};
            // UpdateCell takes the old and the new position, so it has to run before mPosition is
            // overwritten.
            prompt->UpdateCell(prompt->mPosition, at);
            prompt->mPosition = at;
            mPrompt = prompt->GetHandle();
            SetPromptVisible(false);
        }
    }
    const GameObject* player = mPlayer.Get();
    if (player == nullptr)
    {
        if (!mReports.mbPlayer)
        {
            mReports.mbPlayer = true;
            GAME_CHECK(player != nullptr);
        }
        return;
    }
    // The range is measured from the owner's position shifted by mSortingPos, not from the
    // position itself.
    const Vec2 centre = mOwner->mPosition + mOwner->mSortingPos;
    const Vec2 d = player->mPosition - centre;
    // With range 100 an offset of (60, 70) gives 3600 + 4900 = 8500, below 10000, so the hero is
    // in range. Exactly 100 units away he is not.
    if (d.x * d.x + d.y * d.y < range * range)
    {
        // Raised in each update while he is in range, but lowered only by a component that had him
        // in range itself. Otherwise distant objects would keep clearing the flag that a near one
        // has set.
        if (PlayerInfo* info = Info())
            info->mbNearInteractable = true;
        mbInRange = true;
        Interact();
        return;
    }
    if (mbInRange)
    {
        // Something moved the hero out while the box was open: close it, or he would stay frozen.
        if (mbDialogueOpen)
        {
            ShowDialogue(false);
            // The next talk begins at the first line again.
            text_interactions = 0;
        }
        if (PlayerInfo* info = Info())
            info->mbNearInteractable = false;
        mbDialogueOpen = false;
        mbInRange = false;
    }
    SetPromptVisible(false);
}

// An owner with another tag gets no action, although Update still marks the hero as near it.
void InteractionComponent::Interact()
{
    if (mOwner->Tag == static_cast<int>(ObjectTag::Pickable))
        PickUp();
    else if (mOwner->Tag == static_cast<int>(ObjectTag::TextObject))
        Talk();
}

void InteractionComponent::PickUp()
{
    SetPromptVisible(true);
    // With automatic_piclable the pickup happens in the first update in range, without a press.
    if (!InteractPressed() && !automatic_piclable)
        return;
    SetPromptVisible(false);
    PlayerInfo* info = Info();
    // The object's name is what a DoorComponent compares with its mKeyName, so a key and its door
    // must use the same text.
    if (info != nullptr)
        info->Pickable_objects.push_back(mOwner->mName);
    if (Go_To_Destination)
        (*CameraLogic::GetInstance())
            ->StartCinematic(Scalar_multiplier, Delay, Destination, Fade_Transition, Cinematic, Pause,
                             Move_Speed, Scale_Speed);
    // Update sets mbInRange just before it calls Interact, so this holds when the call comes from
    // there. The flags are cleared here because the owner is about to be removed, and the branch
    // of Update that notices the hero leaving cannot be relied on.
    if (mbDialogueOpen || mbInRange)
    {
        if (info != nullptr)
        {
            info->mbNearInteractable = false;
            info->mbFrozen = false;
        }
        mbInRange = false;
        mbDialogueOpen = false;
    }
    RemoveObject(mOwner);
}

void InteractionComponent::Talk()
{
    SetPromptVisible(true);
    const int count = static_cast<int>(mTextsAndFaces.size());
    // This is also the state after interact_once has emptied the list: the prompt is hidden again
    // and a press does nothing.
    if (count == 0)
    {
        SetPromptVisible(false);
        mbDialogueOpen = false;
        return;
    }
    if (Automatic)
    {
        // Cleared before anything else, so the dialogue opens by itself only once and the
        // following lines wait for a press.
        Automatic = false;
        // Past the end there is no line to open with; the next press starts the dialogue as usual.
        if (text_interactions >= count || text_interactions < 0)
            return;
        ++text_interactions;
        ShowDialogue(true);
        ShowLine(text_interactions);
        return;
    }
    if (!InteractPressed())
        return;
    ++text_interactions;
    // text_interactions is also a stored field and may come back with a value that does not fit
    // the lines. Testing both ends keeps the index in ShowLine valid.
    if (text_interactions > count || text_interactions < 1)
    {
        ShowDialogue(false);
        text_interactions = 0;
        // With the list empty, later calls stop at the count test above.
        if (interact_once)
            mTextsAndFaces.clear();
        return;
    }
    ShowDialogue(true);
    ShowLine(text_interactions);
}

// The line number counts from 1 and must not exceed the number of lines; both calls in Talk make
// sure of that before they come here.
void InteractionComponent::ShowLine(int line)
{
    const TextAndFace& entry = mTextsAndFaces[static_cast<size_t>(line - 1)];
    if (entry.mFace != nullptr)
        if (Sprite* face = FaceSprite())
        {
            face->SetTexture(entry.mFace->GetName());
            face->mbVisible = true;
        }
    const char* text = (*TextManager::GetInstance())->GetText(entry.mText);
    if (TextComp* box = BoxText())
    {
        box->mbUseMyText = true;
        // A text number without a text empties the box, so the previous line does not stay in it.
        box->mDisplayText = text != nullptr ? text : "";
    }
    // The story: Mari's gift calls the companion, once.
    const GameObject* joined = FindLevelObject("companion");
    // The match is on the displayed text, so the wording of this line has to keep that word. A
    // companion that is already marked for removal counts as absent and does not hold back a new
    // one.
    if (text != nullptr && mOwner->mName == "MariChat" &&
        std::string_view(text).find("Eguzkilore") != std::string_view::npos &&
        (joined == nullptr || joined->mbPendingDestroy))
    {
        if (GameObject* companion = CreateFromArchetype("companion"))
        {
            // The old position is needed here as well, so the cell is updated before the move.
            companion->UpdateCell(companion->mPosition, mOwner->mPosition);
            companion->mPosition = mOwner->mPosition;
        }
    }
}

// Opens and closes with the same steps, driven by show. Talk calls it again for each further line,
// so a step added here must bear being repeated while the box is open.
void InteractionComponent::ShowDialogue(bool show)
{
    mbDialogueOpen = show;
    GameObject* player = mPlayer.Get();
    if (PlayerInfo* info = Info())
        info->mbFrozen = show;
    if (Sprite* sprite = BoxSprite())
        sprite->mbVisible = show;
    if (TextComp* text = BoxText())
        text->mbTextVisible = show;
    if (Sprite* face = FaceSprite())
    {
        // When Talk closes after the last line the number is one past the end, and it is 0 before
        // the first, so the range is tested before the index is used.
        const bool hasFace = text_interactions >= 1 &&
                             text_interactions <= static_cast<int>(mTextsAndFaces.size()) &&
                             mTextsAndFaces[static_cast<size_t>(text_interactions - 1)].mFace != nullptr;
        if (!show)
            face->mbVisible = false;
        else if (hasFace)
            face->mbVisible = true;
    }
    // The hero's first state machine is asked to go to PlayerIdleState on opening, on each further
    // line and on closing.
    if (player != nullptr)
        if (Actor* actor = player->GetComponent<Actor>(); actor != nullptr && !actor->mStateMachines.empty())
            SwitchState(actor->mStateMachines.front(), "PlayerIdleState");
    if (Tutorial)
    {
        GameObject* fader = Shared(mFader, "fader", mReports.mbFader);
        // Black at alpha 0.5 dims the picture while the dialogue is open, and alpha 0 makes the
        // fader clear again.
        if (Sprite* sprite = fader != nullptr ? fader->GetComponent<Sprite>() : nullptr)
            sprite->mModColor = Color{0.0f, 0.0f, 0.0f, show ? 0.5f : 0.0f};
    }
    // Menu mode follows the dialogue for talkers with Pause, so each opening needs a closing call
    // or the mode stays on.
    if (Pause)
        (*GameStateManager::GetInstance())->mbMenuMode = show;
}

void InteractionComponent::Shutdown()
{
    // The level may be going away around it: only what is still there is put back, nothing is looked up.
    if (mbDialogueOpen)
    {
        if (PlayerInfo* info = Info())
            info->mbFrozen = false;
        // The handles are asked directly, since BoxSprite, BoxText and FaceSprite would search the
        // level when a handle leads nowhere.
        if (Sprite* sprite = mBox.Get<Sprite>())
            sprite->mbVisible = false;
        if (TextComp* text = mBox.Get<TextComp>())
            text->mbTextVisible = false;
        if (Sprite* face = mFace.Get<Sprite>())
            face->mbVisible = false;
        if (Pause)
            (*GameStateManager::GetInstance())->mbMenuMode = false;
        mbDialogueOpen = false;
    }
    // The prompt is an object of its own that this component created, so it has to be removed here
    // and does not go with the owner.
    if (GameObject* prompt = mPrompt.Get())
        RemoveObject(prompt);
    mPrompt = ObjectHandle();
    ILogic::Shutdown();
}

bool InteractionComponent::Edit()
{
    const HeaderState state = BeginEditHeader("InteractionComponent");
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    bool changed = GetFieldTable()->Edit(*this, sEditLog);
    RenderManager& render = **RenderManager::GetInstance();
    if (mOwner != nullptr)
        render.DrawCircle(mOwner->mPosition, 2.0f * range, 100, kYellow, 1.0f);
    // Called beside the field table, because the lines have no editor there.
    if (IsTalker(*this))
        changed |= EditLines(*this);
    if (PicksWithCinematic(*this))
    {
        render.DrawCircle(Destination, 100.0f, 40, kRed, 1.0f);
        // Without a space list main is null. The cast is needed because GetCamera takes a pointer
        // to a non-const Space.
        const Space* main = (*GameClass::GetInstance())->mSpaces != nullptr
                                ? (*GameClass::GetInstance())->mSpaces->GetSpace(GameNames::kMainArea)
                                : nullptr;
        if (const CameraComp* camera =
                (*SpacePartitioning::GetInstance())->GetCamera(const_cast<Space*>(main)))
            render.DrawRect(Destination, camera->mViewSize * Scalar_multiplier, kRed);
        // The destination is dragged with the left button from within 50 units of it.
        const InputHandler& input = **InputHandler::GetInstance();
        const Vec2 mouse = input.GetMouseWorldPosition();
        const bool down = input.mMouseCurrent[0];
        // Needs a fresh press, down now and up in the frame before, so a button that is already
        // held while the mouse crosses the point does not grab it.
        if (down && !input.mMousePrevious[0] && input.IsMouseInViewport() &&
            (mouse - Destination).Length() <= 50.0f)
        {
            mbDraggingDestination = true;
            EditorHandleDragging = true;
        }
        // Once grabbed, the distance no longer matters: the destination follows the mouse until
        // the button is released, and each frame of the drag counts as a change. The shared
        // EditorHandleDragging flag is lowered together with the component's own.
        if (mbDraggingDestination)
        {
            if (down)
            {
                Destination = mouse;
                changed = true;
            }
            else
            {
                mbDraggingDestination = false;
                EditorHandleDragging = false;
            }
        }
    }
    EndEditHeader();
    return changed;
}
