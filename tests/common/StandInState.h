#pragma once

#include "statemachine/State.h"

// A state that does nothing: it stands in, under any name, for a state a test does not exercise.
class StandInState final : public TState<StandInState>
{
public:
    using TState::TState;
};
