#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class State;
class Sprite;
class TextComp;

// The hero's run speed and lunge start speed per frame, rewritten every frame by PlayerMovement from the
// in-water flag and read by the hero's states.
extern float gPlayerRunSpeed;
extern float gPlayerLungeSpeed;

// Turns the keyboard and the controller into the hero's move input and facing, opens the pause menu, turns
// damage requests into his PlayerDamaged state and carries his knock-back. The hero's states read it every
// frame and never read the move input themselves. Nothing is saved.
class PlayerMovement : public THeaderOnly<PlayerMovement, ILogic>
{
public:
    static constexpr float kLandRunSpeed = 10.0f;
    static constexpr float kLandLungeSpeed = 20.0f;
    static constexpr float kWaterRunSpeed = 7.5f;
    static constexpr float kWaterLungeSpeed = 15.0f;

    // Finds the combat text and the controller background; faces east.
    void Initialize() override;
    void Update() override;
    // A pause still open when the level ends gives the music its volume back.
    void Shutdown() override;

    // Closes the pause this component opened: the music volume of before it opened comes back and
    // mbPauseMenuOpen clears. Nothing when no pause is open.
    void ClosePauseMenu();

    TextComp* CombatText() const;
    Sprite* ControllerBackground() const;

    Vec2 mFacing{1.0f, 0.0f};
    bool mbInputLocked = false;
    bool mbDamageRequested = false;
    bool mbInWater = false;
    Vec2 mMoveInput;
    Vec2 mKnockback;
    bool mbPauseMenuOpen = false;
    // The state the hero's first machine runs, as of this frame's update; valid within the frame.
    State* mCurrentState = nullptr;
    // "CombatType", with its text, and "FondoController", with its sprite.
    ObjectHandle mCombatType;
    ObjectHandle mFondoController;

private:
    void OpenPauseMenu();
    void ReadMoveInput();
};
