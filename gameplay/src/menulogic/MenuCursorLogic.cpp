/*
 * Turns keyboard, pad and stick input into menu actions, one step per Update call. Update places
 * the cursor, then looks in turn at the back input, the frozen flag, knob mode, a running confirm
 * press, a new confirm and navigation; the first that applies ends the call. The cursor shares
 * state with MenuManager: it registers itself as mCursor in Initialize, obeys the manager's
 * closed, handled and frozen flags, and gets its first box from LinkBoxes. Menu functions read and
 * change mCurrentBox in turn, so code after a RunFunction call cannot assume the same selection.
 */
#include "menulogic/MenuCursorLogic.h"

#include "GameObject.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "graphics/Sprite.h"
#include "menulogic/AudioBarLogic.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "playerlogic/PlayerControls.h"
#include "resourcemanager/ActualResourceManager.h"

#include <SDL_keycode.h>
#include <algorithm>
#include <cmath>

namespace
{
using controls::kButtonA;
using controls::kButtonB;
using controls::kButtonStart;
using controls::kPadDown;
using controls::kPadLeft;
using controls::kPadRight;
using controls::kPadUp;
constexpr float kTilt = 0.99f;
// Distance per VolumeKnob call, not per second, so the slide speed follows how often Update runs.
constexpr float kKnobStep = 12.0f;
constexpr const char* kMoveSound = "SFXEmitterMenu1";
constexpr const char* kPressSound = "SFXEmitterMenu2";

int Slot(SDL_Keycode key)
{
    return InputHandler::KeySlot(key);
}

// A negative slot marks a key without an entry; it counts as up instead of indexing before the
// array.
bool KeyDown(InputHandler& input, SDL_Keycode key)
{
    const int slot = Slot(key);
    return slot >= 0 && input.mKeyCurrent[slot];
}

bool ButtonDown(InputHandler& input, int button)
{
    // Looked up with find, so a button without an entry counts as up and asking does not add one.
    auto it = input.mButtonCurrent.find(button);
    return it != input.mButtonCurrent.end() && it->second;
}

struct Held
{
    bool mLeft;
    bool mRight;
    bool mUp;
    bool mDown;
};

// Merges the three sources. The stick gives at most one direction, but keys and pad can hold
// several at once, so callers need their own priority.
Held ReadHeld(InputHandler& input, int direction)
{
    return {KeyDown(input, SDLK_LEFT) || direction == MenuCursorLogic::kLeft || ButtonDown(input, kPadLeft),
            KeyDown(input, SDLK_RIGHT) || direction == MenuCursorLogic::kRight ||
                ButtonDown(input, kPadRight),
            KeyDown(input, SDLK_UP) || direction == MenuCursorLogic::kUp || ButtonDown(input, kPadUp),
            KeyDown(input, SDLK_DOWN) || direction == MenuCursorLogic::kDown || ButtonDown(input, kPadDown)};
}

float FrameTime()
{
    return static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
}
} // namespace

MenuCursorLogic::MenuCursorLogic(const MenuCursorLogic& other)
    : THeaderOnly<MenuCursorLogic, ILogic>(other), mNavigationTimer(other.mNavigationTimer),
      mRepeatDelay(other.mRepeatDelay), mPressTimer(other.mPressTimer), mConfirmDelay(other.mConfirmDelay),
      mStickX(other.mStickX), mStickY(other.mStickY), mDirection(other.mDirection)
{
}

MenuCursorLogic::~MenuCursorLogic()
{
    // The manager may already be gone at this point, and RemoveCursor ignores a cursor that is not
    // the registered one.
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveCursor(this);
}

void MenuCursorLogic::ResolveTextures()
{
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    mButtonTexture = resources.GetResource<Texture>(MenuTextures::kButton);
    mButtonPressedTexture = resources.GetResource<Texture>(MenuTextures::kButtonPressed);
    mKnobTexture = resources.GetResource<Texture>(MenuTextures::kKnob);
    mKnobPressedTexture = resources.GetResource<Texture>(MenuTextures::kKnobPressed);
}

void MenuCursorLogic::Initialize()
{
    mbMaster = mbMusic = mbSfx = false;
    mKnobBar = nullptr;
    // From zero, a held direction first moves after the repeat delay; releasing a direction lifts
    // that wait (see Navigate).
    mNavigationTimer = 0.0f;
    mRepeatDelay = 0.5f;
    mPressTimer = 0.0f;
    mConfirmDelay = 0.1f;
    mDirection = kNone;
    mbPressed = false;
    mPressedBox = nullptr;
    ResolveTextures();
    (*MenuManager::GetInstance())->mCursor = this;
}

void MenuCursorLogic::Shutdown()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
    {
        // Whichever way the level ends, the pause's dimming ends with it.
        menus->RestorePauseVolume();
        menus->ForgetMenu();
        menus->RemoveCursor(this);
    }
    // Once unregistered, this cursor no longer hears from RemoveBox, so it must drop its box
    // pointers itself.
    mCurrentBox = mPressedBox = nullptr;
    mKnobBar = nullptr;
    mbMaster = mbMusic = mbSfx = false;
    mbPressed = false;
    ILogic::Shutdown();
}

void MenuCursorLogic::Forget(const MenuBoxLogic* box)
{
    if (box == nullptr)
        return;
    if (mCurrentBox == box)
        mCurrentBox = nullptr;
    if (mPressedBox == box)
        mPressedBox = nullptr;
    if (mKnobBar == box)
    {
        mKnobBar = nullptr;
        // The flags go with the bar, so InKnobMode turns false and the next Update navigates
        // normally.
        mbMaster = mbMusic = mbSfx = false;
    }
}

void MenuCursorLogic::PlaceCursor()
{
    if (mCurrentBox == nullptr)
        mCurrentBox = (*MenuManager::GetInstance())->LinkBoxes();
    if (mCurrentBox == nullptr || mOwner == nullptr)
        return;
    const GameObject* outline = mCurrentBox->Outline();
    if (outline == nullptr)
        return;
    // Half the outline's width plus a gap of 25: an outline at x 100 with width 200 puts the
    // cursor at x 225.
    MenuObjects::MoveTo(mOwner,
                        Vec2(outline->mPosition.x + 0.5f * outline->mScale.x + 25.0f, outline->mPosition.y));
}

void MenuCursorLogic::ReadStick()
{
    const InputHandler& input = **InputHandler::GetInstance();
    const float x = input.mStickX;
    const float y = input.mStickY;
    // A centred stick has length 0 and would divide by zero below; mStickX and mStickY keep their
    // last values.
    if (x == 0.0f && y == 0.0f)
    {
        mDirection = kNone;
        return;
    }
    const float length = std::sqrt(x * x + y * y);
    mStickX = x / length;
    mStickY = y / length;
    // Degrees from the positive y axis towards positive x, in (-180, 180].
    const float a = std::atan2(mStickX, mStickY) * 180.0f / 3.14159265358979f;
    // Each sector is 90 degrees wide. A stick at (0.6, 0.8) gives about 37 degrees, so up; (-0.8,
    // 0.6) gives about -53, so left; (0, -1) gives 180 and falls through to down.
    if (a >= -45.0f && a < 45.0f)
        mDirection = kUp;
    else if (a >= 45.0f && a < 135.0f)
        mDirection = kRight;
    else if (a >= -135.0f && a < -45.0f)
        mDirection = kLeft;
    else
        mDirection = kDown;
}

void MenuCursorLogic::EnterKnobMode(AudioBarLogic* bar)
{
    if (bar == nullptr)
        return;
    switch (bar->mMusicType)
    {
    case kVolumeMaster:
        mbMaster = true;
        break;
    case kVolumeMusic:
        mbMusic = true;
        break;
    case kVolumeSfx:
        mbSfx = true;
        break;
    default:
        break;
    }
    // Stored for an unlisted type too, but then no flag is set and this call does not start knob
    // mode.
    mKnobBar = bar;
}

void MenuCursorLogic::LeaveKnobMode()
{
    mbMaster = mbMusic = mbSfx = false;
    mKnobBar = nullptr;
    PlaceCursor();
}

// Moves the knob first and derives the volume from its position, so the two cannot drift apart.
// The up and down exits come last and only count when the caller's repeat delay has passed.
void MenuCursorLogic::VolumeKnob(bool mayLeave)
{
    AudioBarLogic* bar = mKnobBar;
    GameObject* knob = bar != nullptr ? bar->GetOwner() : nullptr;
    if (knob == nullptr || mOwner == nullptr)
    {
        LeaveKnobMode();
        return;
    }
    InputHandler& input = **InputHandler::GetInstance();
    MenuManager& menus = **MenuManager::GetInstance();
    Sprite* knobSprite = MenuObjects::SpriteOf(knob);
    // Every call starts from the resting look; the tilt and pressed texture below therefore last
    // only while a direction is held.
    mOwner->mRotation = 0.0f;
    if (knobSprite != nullptr)
        knobSprite->mTexture = mKnobTexture;
    ReadStick();
    const Held held = ReadHeld(input, mDirection);
    float x = knob->mPosition.x;

    if (held.mLeft)
    {
        mOwner->mRotation = kTilt;
        // At the end of the track the call stops here, so volume stays as it is and up or down is
        // not looked at while left is held.
        if (x <= bar->LowEnd())
            return;
        // The clamp keeps the last step on the track: with a low end of 100, x 105 goes to 100,
        // not 93.
        x = std::max(bar->LowEnd(), x - kKnobStep);
        if (knobSprite != nullptr)
            knobSprite->mTexture = mKnobPressedTexture;
    }
    if (held.mRight)
    {
        // A muted channel is switched on before the slide, so the box above does not show " OFF"
        // while its volume rises. This also happens with the knob already at the high end.
        MenuBoxLogic* above = bar->Up();
        if (above != nullptr && above->mOnOff && !above->mbOn)
            above->TurnChannelBackOn();
        mOwner->mRotation = kTilt;
        if (x >= bar->HighEnd())
            return;
        x = std::min(bar->HighEnd(), x + kKnobStep);
        if (knobSprite != nullptr)
            knobSprite->mTexture = mKnobPressedTexture;
    }
    MenuObjects::MoveTo(knob, Vec2(x, knob->mPosition.y));

    // The sound waits for the release; played on each step it would repeat on every call while
    // sliding.
    if (input.IsKeyReleased(Slot(SDLK_LEFT)) || input.IsKeyReleased(Slot(SDLK_RIGHT)) ||
        input.IsButtonReleased(kPadLeft) || input.IsButtonReleased(kPadRight))
        MenuObjects::PlaySound(kPressSound);

    const float volume = bar->VolumeAt(x);
    if (mbMaster)
        menus.SetChannelVolume(kVolumeMaster, volume);
    if (mbMusic)
        menus.SetChannelVolume(kVolumeMusic, volume);
    if (mbSfx)
        menus.SetChannelVolume(kVolumeSfx, volume);

    MenuObjects::MoveTo(mOwner, Vec2(x + 40.0f, knob->mPosition.y + 10.0f));
    if (!mayLeave)
        return;

    MenuBoxLogic* next = nullptr;
    // Up wins when both are held, but a direction without a neighbour leaves the other one its
    // chance.
    if (held.mUp && bar->Up() != nullptr)
        next = bar->Up();
    else if (held.mDown && bar->Down() != nullptr)
        next = bar->Down();
    if (next == nullptr)
        return;
    MenuObjects::PlaySound(kMoveSound);
    // Knob mode ends before next->OnSelect, so a mode which that call may start is not cleared
    // again.
    LeaveKnobMode();
    bar->OnDeselect();
    mCurrentBox = next;
    next->OnSelect();
    PlaceCursor();
    mNavigationTimer = 0.0f;
}

void MenuCursorLogic::Navigate()
{
    InputHandler& input = **InputHandler::GetInstance();
    const bool released = input.IsKeyReleased(Slot(SDLK_LEFT)) || input.IsKeyReleased(Slot(SDLK_RIGHT)) ||
                          input.IsKeyReleased(Slot(SDLK_UP)) || input.IsKeyReleased(Slot(SDLK_DOWN)) ||
                          input.IsButtonReleased(kPadUp) || input.IsButtonReleased(kPadDown) ||
                          input.IsButtonReleased(kPadLeft) || input.IsButtonReleased(kPadRight);
    // The next press moves at once.
    if (released)
        mNavigationTimer = mRepeatDelay + 1.0f;
    // A release sets the timer to 1.5 with the delay of 0.5, so a fresh press passes at once. A
    // held direction starts from 0 after each move and has to exceed 0.5 again.
    if (mNavigationTimer <= mRepeatDelay || mCurrentBox == nullptr)
        return;
    const Held held = ReadHeld(input, mDirection);
    const struct
    {
        bool mHeld;
        MenuBoxLogic* mNeighbour;
    } directions[] = {{held.mLeft, mCurrentBox->Left()},
                      {held.mRight, mCurrentBox->Right()},
                      {held.mUp, mCurrentBox->Up()},
                      {held.mDown, mCurrentBox->Down()}};
    // Tried in the order left, right, up, down; a held direction with no neighbour is passed over.
    for (const auto& direction : directions)
    {
        if (!direction.mHeld || direction.mNeighbour == nullptr)
            continue;
        MenuObjects::PlaySound(kMoveSound);
        mCurrentBox->OnDeselect();
        mCurrentBox = direction.mNeighbour;
        mCurrentBox->OnSelect();
        PlaceCursor();
        mNavigationTimer = 0.0f;
        // One move per call: the neighbours in the table belong to the box just left.
        return;
    }
}

void MenuCursorLogic::Update()
{
    MenuManager& menus = **MenuManager::GetInstance();
    // A closed menu leaves the cursor idle, except while the handled flag is set, as UnPause sets
    // it.
    if (mOwner == nullptr || (menus.mbMenuClosed && !menus.mbHandledThisFrame))
        return;
    InputHandler& input = **InputHandler::GetInstance();
    const float dt = FrameTime();
    if (mCurrentBox == nullptr)
        mCurrentBox = menus.LinkBoxes();
    PlaceCursor();

    const bool back = input.IsKeyTriggered(Slot(SDLK_ESCAPE)) || input.IsButtonTriggered(kButtonB) ||
                      input.IsButtonTriggered(kButtonStart);
    if (back && !menus.mbBackDisabled && !menus.mbHandledThisFrame)
    {
        GameObject* resumeObject = MenuObjects::Find("ResumeBox");
        MenuBoxLogic* resume = resumeObject != nullptr ? resumeObject->GetComponent<MenuBoxLogic>() : nullptr;
        if (resume != nullptr)
        {
            if (mCurrentBox != nullptr)
                mCurrentBox->SetTextColor(MenuColors::kUnselected);
            MenuObjects::PlaySound(kPressSound);
            // A knob being driven would otherwise stay in charge of the cursor.
            mbMaster = mbMusic = mbSfx = false;
            mKnobBar = nullptr;
            // The selection moves first because menu functions identify their caller by the
            // current box.
            mCurrentBox = resume;
            PlaceCursor();
            // Set before the function runs: the key still counts as triggered in the frame's
            // second pass, which would otherwise take the same press again.
            menus.mbHandledThisFrame = true;
            resume->RunFunction();
            return;
        }
    }

    if (menus.mbCursorFrozen)
        return;
    // Knob mode returns before the confirm code, so a knob cannot be confirmed.
    if (InKnobMode())
    {
        mNavigationTimer += dt;
        VolumeKnob(mNavigationTimer > mRepeatDelay);
        return;
    }
    if (mCurrentBox == nullptr)
    {
        mCurrentBox = menus.LinkBoxes();
        PlaceCursor();
    }
    mNavigationTimer += dt;
    ReadStick();

    if (mbPressed)
    {
        mPressTimer += dt;
        // Navigation stays blocked while the press shows. At 0.016 s per call and a delay of 0.1,
        // the sixth call (0.096) still waits and the seventh (0.112) runs the function.
        if (mPressTimer <= mConfirmDelay)
            return;
        // Kept in a local because the function may move the selection; the press state is cleared
        // first so that the early return below leaves no press running.
        MenuBoxLogic* pressed = mPressedBox != nullptr ? mPressedBox : mCurrentBox;
        mbPressed = false;
        mPressedBox = nullptr;
        if (mCurrentBox != nullptr)
            mCurrentBox->RunFunction();
        // The menu is closed, so no look needs restoring here; UnPause, for one, has already reset
        // outline, colour and rotation.
        if (menus.mbMenuClosed)
            return;
        // The pressed box lets go of its pressed look; it may have handed the selection to another box (a
        // sub-menu opened), which keeps the colour the function gave it.
        if (pressed != nullptr)
        {
            if (Sprite* outline = pressed->OutlineSprite())
                outline->mTexture = mButtonTexture;
            if (pressed == mCurrentBox)
                pressed->SetTextColor(MenuColors::kSelected);
        }
        mPressTimer = 0.0f;
        mOwner->mRotation = 0.0f;
        return;
    }

    // Input another menu took in this frame is not taken again.
    if (menus.mbHandledThisFrame)
        return;
    if (input.IsKeyTriggered(Slot(SDLK_RETURN)) || input.IsButtonTriggered(kButtonA))
    {
        if (mCurrentBox == nullptr)
            return;
        mbPressed = true;
        mPressTimer = 0.0f;
        // Remembered so its outline can be restored even when the function selects another box.
        mPressedBox = mCurrentBox;
        MenuObjects::PlaySound(kPressSound);
        if (Sprite* outline = mCurrentBox->OutlineSprite())
            outline->mTexture = mButtonPressedTexture;
        mCurrentBox->SetTextColor(MenuColors::kPressed);
        mOwner->mRotation = kTilt;
        return;
    }
    Navigate();
}
