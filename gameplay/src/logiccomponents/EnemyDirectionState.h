#pragma once

#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "statemachine/State.h"

// Keeps the vector from its object to the hero up to date; it never switches.
class EnemyDirectionState : public TState<EnemyDirectionState>
{
public:
    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;

    ObjectHandle mOwner;
    ObjectHandle mPlayer;
    Vec2 mDirection;
};
