#pragma once

#include "playerlogic/PlayerActionClock.h"
#include "statemachine/State.h"

class AnimationChange;
class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;

// The hero running along his move input at the run speed of his entry (slower in water, faster while
// sprinting, halved while debuffed); he stops when the input does and starts actions as when standing.
class PlayerRunState : public State
{
public:
    static constexpr float kSprintBonus = 10.0f;

    using State::State;
    TypeNode* RegisterType() override { return RegisterStateType<PlayerRunState>(); }
    State* Clone() override { return new PlayerRunState(*this); }
    void OnEnter() override;
    void OnUpdate() override;
    // A sprint ends with the state: the skeleton's speed comes back.
    void OnExit() override;

    GameObject* mOwner = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    AnimationChange* mAnimation = nullptr;
    PlayerMovement* mDirection = nullptr;
    Health* mHealth = nullptr;
    float mRunSpeed = 10.0f;
    bool mbSprinting = false;
    PlayerActionClock mClock;

private:
    void SetSkeletonSpeedFactor(float factor);
};
