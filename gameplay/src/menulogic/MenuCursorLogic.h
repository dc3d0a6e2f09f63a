#pragma once

#include "ILogic.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

class AudioBarLogic;
class GameObject;
class MenuBoxLogic;

// The menu cursor on the object "Cursor": reads the keyboard and the controller, moves the selection between
// neighbours, confirms the current box after a short press, sends the back input to the box "ResumeBox" and
// slides volume knobs. It runs once a frame as a logic component and, in menu mode, once more from the frame
// loop's menu pass, so its timers then advance twice a frame.
class MenuCursorLogic : public THeaderOnly<MenuCursorLogic, ILogic>
{
public:
    // Stick sectors of ReadStick.
    enum Direction : int
    {
        kRight = 0,
        kLeft = 1,
        kUp = 2,
        kDown = 3,
        kNone = 4
    };

    MenuCursorLogic() = default;
    // Timers and settings; the copy holds no box and no knob.
    MenuCursorLogic(const MenuCursorLogic& other);
    MenuCursorLogic& operator=(const MenuCursorLogic&) = delete;
    ~MenuCursorLogic() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    // Puts the cursor object beside the current box's outline (the first box of the menu when none is
    // current).
    void PlaceCursor();
    // The left stick's sector into mDirection.
    void ReadStick();
    // Slides the knob, sets its volume and, when mayLeave, leaves it by up or down.
    void VolumeKnob(bool mayLeave);
    void EnterKnobMode(AudioBarLogic* bar);
    void LeaveKnobMode();
    bool InKnobMode() const { return mbMaster || mbMusic || mbSfx; }

    AudioBarLogic* KnobBar() const { return mKnobBar; }
    // Drops whatever it holds of a box or knob that goes away.
    void Forget(const MenuBoxLogic* box);

    // The selected box, or null; it lets go of the box when the box goes away.
    MenuBoxLogic* mCurrentBox = nullptr;
    // Knob mode, by channel.
    bool mbMaster = false;
    bool mbMusic = false;
    bool mbSfx = false;
    // Seconds since the last move.
    float mNavigationTimer = 0.0f;
    // Minimum seconds between moves while a direction is held.
    float mRepeatDelay = 0.5f;
    // Seconds since the confirm press.
    float mPressTimer = 0.0f;
    // Seconds between the press and the function.
    float mConfirmDelay = 0.1f;
    float mStickX = 0.0f;
    float mStickY = 0.0f;
    int mDirection = kNone;
    // A confirm press is running.
    bool mbPressed = false;

private:
    void Navigate();
    void ResolveTextures();

    // The box whose outline shows the pressed texture while a press runs.
    MenuBoxLogic* mPressedBox = nullptr;
    AudioBarLogic* mKnobBar = nullptr;
    // Looked up once, so the frame never builds a path.
    TResource<Texture>* mButtonTexture = nullptr;
    TResource<Texture>* mButtonPressedTexture = nullptr;
    TResource<Texture>* mKnobTexture = nullptr;
    TResource<Texture>* mKnobPressedTexture = nullptr;
};
