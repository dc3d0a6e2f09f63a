#pragma once

#include "playerlogic/PlayerActionClock.h"
#include "statemachine/State.h"

class AnimationChange;
class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;

// The hero standing: he starts running on move input, starts the heavy blow, the tackle or the spin when
// their cooldowns allow, and dies when his health is gone.
class PlayerIdleState : public State
{
public:
    using State::State;
    TypeNode* RegisterType() override { return RegisterStateType<PlayerIdleState>(); }
    State* Clone() override { return new PlayerIdleState(*this); }
    void OnEnter() override;
    void OnUpdate() override;

    GameObject* mOwner = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    PlayerMovement* mDirection = nullptr;
    Health* mHealth = nullptr;
    AnimationChange* mAnimation = nullptr;
    PlayerActionClock mClock;
};
