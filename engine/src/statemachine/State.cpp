/*
 * Wraps the overridable hooks in fixed bookkeeping: entering zeroes the time in state before
 * OnEnter runs, and each update adds the frame's delta before OnUpdate, so the hooks read current
 * values.
 */
#include "statemachine/State.h"

#include "TimeManager.h"

State::State(const char* name) : mName(name != nullptr ? name : "unnamed") {}

State::State(const State& other) : mName(other.mName) {}

TypeNode* State::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<State>().c_str(), "NULL");
}

TypeNode* State::RegisterType()
{
    return StaticRegisterType();
}

void State::Enter()
{
    mTimeInState = 0.0f;
    OnEnter();
}

void State::Exit()
{
    OnExit();
}

void State::Update()
{
    mTimeInState += static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
    OnUpdate();
}
