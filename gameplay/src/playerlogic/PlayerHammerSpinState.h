#pragma once

#include "ObjectHandle.h"
#include "statemachine/State.h"

class AnimationChange;
class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;

// The spin: while the spin input is held the hero whirls inside the growing "tornado", moving slowly under
// control; it spends 0.01 companion charge a frame and a little health, more the longer it lasts. It ends
// when the input is let go or the charge runs out.
class PlayerHammerSpinState : public TState<PlayerHammerSpinState>
{
public:
    static constexpr float kChargePerFrame = 0.01f;
    static constexpr float kSelfDamageStep = 0.001f;
    static constexpr float kSelfDamageCap = 0.5f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    // The tornado goes with the state.
    void OnExit() override;

    AnimationChange* mAnimation = nullptr;
    PlayerInfo* mLogic = nullptr;
    Health* mHealth = nullptr;
    PlayerMovement* mDirection = nullptr;
    GameObject* mOwner = nullptr;
    // The tornado, whose collider and particles are reached through it.
    ObjectHandle mTornado;
    float mSpeed = 3.0f;
    float mGrowth = 1.0f;
    float mSelfDamage = 0.0f;
    bool mbLoopStarted = true;
    float mTimer = 0.0f;
    float mWindUpLength = 0.0f;
};
