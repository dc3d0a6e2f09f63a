#pragma once

#include "playerlogic/PlayerActionClock.h"
#include "statemachine/State.h"

class AnimationChange;

// The hero running along his move input at the run speed of his entry (slower in water, faster while
// sprinting, halved while debuffed); he stops when the input does and starts actions as when standing.
// The hero's components are found on each update (PlayerStateLinks.h).
class PlayerRunState : public TState<PlayerRunState>
{
public:
    static constexpr float kSprintBonus = 10.0f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    // A sprint ends with the state: the skeleton's speed comes back.
    void OnExit() override;

    float mRunSpeed = 10.0f;
    bool mbSprinting = false;
    PlayerActionClock mClock;

private:
    static void SetSkeletonSpeedFactor(AnimationChange* animation, float factor);
};
