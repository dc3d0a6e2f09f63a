/*
 * Held keys or the stick become a move vector and a unit facing, which the hero's states read to
 * move him. An update publishes the run and lunge speeds first, then handles the pause and
 * collider keys, and tests the input lock only after that, so a locked hero can still be paused.
 * Opening the pause divides the music volume and sets mbPauseMenuOpen; closing it, also at
 * shutdown, restores the volume only while that flag is set.
 */
#include "playerlogic/PlayerMovement.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "audio/AudioManager.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerControls.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

float gPlayerRunSpeed = PlayerMovement::kLandRunSpeed;
float gPlayerLungeSpeed = PlayerMovement::kLandLungeSpeed;

namespace
{
constexpr const char* kCombatText = "COMBAT TYPE : 1";

// Null for a null owner, a missing Actor or an empty machine list, so callers test one pointer.
StateMachine* FirstMachine(const GameObject* owner)
{
    const Actor* actor = owner != nullptr ? owner->GetComponent<Actor>() : nullptr;
    return actor != nullptr && !actor->mStateMachines.empty() ? actor->mStateMachines.front() : nullptr;
}

// A key pair as one axis: -1, 0 or 1; both keys or neither give 0.
float Axis(bool negative, bool positive)
{
    return negative == positive ? 0.0f : (positive ? 1.0f : -1.0f);
}
} // namespace

void PlayerMovement::Initialize()
{
    mFacing = {1.0f, 0.0f};
    mbInputLocked = false;
    mbPauseMenuOpen = false;
    // A handle is kept instead of a pointer, so later uses look the component up again and can
    // find it gone.
    GameObject* combat = FindLevelObject("CombatType");
    mCombatType = combat != nullptr ? combat->GetHandle() : ObjectHandle();
    GAME_CHECK(CombatText() != nullptr);
    if (TextComp* text = CombatText())
        text->mTextColor = {0.0f, 1.0f, 1.0f, 1.0f};
    GameObject* background = FindLevelObject("FondoController");
    mFondoController = background != nullptr ? background->GetHandle() : ObjectHandle();
    GAME_CHECK(ControllerBackground() != nullptr);
}

void PlayerMovement::Update()
{
    // Done ahead of the lock test, so both speeds follow the water flag even while input is
    // locked. A state that copies the speed on entry, as PlayerRunState does, keeps its copy until
    // it is entered again.
    const bool inWater = (*GameClass::GetInstance())->mbPlayerInWater;
    gPlayerRunSpeed = inWater ? kWaterRunSpeed : kLandRunSpeed;
    gPlayerLungeSpeed = inWater ? kWaterLungeSpeed : kLandLungeSpeed;

    // Compared first: assigning the same text every frame would be wasted work.
    if (TextComp* text = CombatText(); text != nullptr && text->mDisplayText != kCombatText)
        text->mDisplayText = kCombatText;

    // mbHandledThisFrame keeps one press from serving twice in a frame, for instance closing the
    // menu and opening it again here.
    if ((controls::KeyPressed(SDLK_ESCAPE) || controls::ButtonPressed(controls::kButtonStart)) &&
        !(*MenuManager::GetInstance())->mbHandledThisFrame)
        OpenPauseMenu();

    if (controls::KeyPressed(SDLK_k) && mOwner != nullptr)
        if (BoxCollider* collider = mOwner->GetComponent<BoxCollider>())
            collider->ghost = !collider->ghost;

    // Under the lock, move input, facing, current state and a pending damage request stay as they
    // were. The tackle relies on this to dash in a straight line.
    if (mbInputLocked)
        return;

    StateMachine* machine = FirstMachine(mOwner);
    mCurrentState = machine != nullptr ? machine->mCurrent : nullptr;
    // A hero in his death state keeps the request pending for good.
    const bool dying = mCurrentState != nullptr && mCurrentState->mName == "PlayerDeathState";
    if (mbDamageRequested && machine != nullptr && !dying)
    {
        if (State* damaged = machine->FindState("PlayerDamaged"))
            machine->mNext = damaged;
        // Cleared inside the block, so a request made while there is no machine waits for a later
        // frame.
        mbDamageRequested = false;
    }

    ReadMoveInput();
    // Without input the hero keeps facing where he last went.
    const float length = mMoveInput.Length();
    // The division needs a length above zero. Left and Up give (-1, 1), a length of about 1.41 and
    // a facing of about (-0.71, 0.71); mMoveInput itself stays unnormalised.
    if (length > 0.0f)
        mFacing = mMoveInput / length;
}

void PlayerMovement::ReadMoveInput()
{
    const InputHandler& input = **InputHandler::GetInstance();
    // A stick off centre on either axis replaces the keys completely; the two are not added.
    if (input.mStickX != 0.0f || input.mStickY != 0.0f)
    {
        mMoveInput = {input.mStickX, input.mStickY};
        return;
    }
    mMoveInput = {Axis(controls::KeyHeld(SDLK_LEFT), controls::KeyHeld(SDLK_RIGHT)),
                  Axis(controls::KeyHeld(SDLK_DOWN), controls::KeyHeld(SDLK_UP))};
}

void PlayerMovement::OpenPauseMenu()
{
    // Pressing again while the menu is open changes nothing, so the music is divided once.
    if (mbPauseMenuOpen)
        return;
    // The cursor is looked for before anything is changed, so a failed opening leaves volume and
    // flags alone.
    GameObject* cursorObject = FindLevelObject("Cursor");
    MenuCursorLogic* cursor =
        cursorObject != nullptr ? cursorObject->GetComponent<MenuCursorLogic>() : nullptr;
    GAME_CHECK(cursor != nullptr);
    // Without a cursor there is no menu to open: the game goes on.
    if (cursor == nullptr)
        return;

    AudioManager& audio = **AudioManager::GetInstance();
    // The menu manager keeps the game's volume for the whole pause: one place to give it back from.
    audio.mMusicVolume /= MenuManager::kPauseMusicDivisor;
    mbPauseMenuOpen = true;
    (*GameStateManager::GetInstance())->mbMenuMode = true;
    if (Sprite* background = ControllerBackground())
        background->mbVisible = true;
    MenuManager& menus = **MenuManager::GetInstance();
    menus.mbMenuClosed = false;

    GameObject* resume = FindLevelObject("ResumeBox");
    MenuBoxLogic* box = resume != nullptr ? resume->GetComponent<MenuBoxLogic>() : nullptr;
    if (box == nullptr)
        box = menus.LinkBoxes();
    cursor->mCurrentBox = box;
    // Puts the cursor 25 units beyond half the outline's width: an outline at x 100 and 200 wide
    // gives 100 + 100 + 25 = 225.
    if (const GameObject* outline = box != nullptr ? box->Outline() : nullptr)
        cursorObject->mPosition = {outline->mPosition.x + outline->mScale.x / 2.0f + 25.0f,
                                   outline->mPosition.y};
    menus.TogglePauseMenu();
    menus.mbHandledThisFrame = true;
}

TextComp* PlayerMovement::CombatText() const
{
    return mCombatType.Get<TextComp>();
}

Sprite* PlayerMovement::ControllerBackground() const
{
    return mFondoController.Get<Sprite>();
}

void PlayerMovement::ClosePauseMenu()
{
    if (!mbPauseMenuOpen)
        return;
    (*MenuManager::GetInstance())->RestorePauseVolume();
    mbPauseMenuOpen = false;
}

void PlayerMovement::Shutdown()
{
    ClosePauseMenu();
    ILogic::Shutdown();
}
