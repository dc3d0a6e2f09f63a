#pragma once

#include "playerlogic/PlayerActionClock.h"
#include "statemachine/State.h"

// The hero standing: he starts running on move input, starts the heavy blow, the tackle or the spin when
// their cooldowns allow, and dies when his health is gone. The hero's components are found on each update
// (PlayerStateLinks.h).
class PlayerIdleState : public TState<PlayerIdleState>
{
public:
    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;

    PlayerActionClock mClock;
};
