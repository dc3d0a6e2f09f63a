#pragma once

#include "TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

class StateMachine;
class Actor;

// One behaviour of a state machine. Concrete states override the On* hooks; Enter, Exit and Update are the
// fixed protocol around them and are never overridden.
class State
{
public:
    explicit State(const char* name);
    // Copies the name only: a copy belongs to no machine until one takes it.
    State(const State& other);
    State& operator=(const State&) = delete;

    // "State" under the root "NULL".
    static TypeNode* StaticRegisterType();
    virtual TypeNode* RegisterType();
    virtual ~State() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}
    virtual void Enter();
    virtual void Exit();
    virtual void Update();
    // The state's inspector rows, with IComp::Edit's contract: true when something changed, and while
    // IComp::sEditLog is set each finished edit is appended to it as one undo step (see TrackFieldEdit).
    virtual bool Edit() { return false; }
    virtual void DebugDraw() {}
    virtual void FromJson(const nlohmann::json&) {}
    virtual void ToJson(nlohmann::json&) {}
    // A new copy with every setting, owned by the caller (TState gives the copy-constructor one).
    virtual State* Clone() = 0;

    std::string mName;
    StateMachine* mMachine = nullptr;
    Actor* mActor = nullptr;
    float mTimeInState = 0.0f;
};

// What every state class's RegisterType returns: its class name under "State".
template <typename T> TypeNode* RegisterStateType()
{
    // The base first: a node made only as somebody's base would keep no parent.
    return TypeRegistry::Register(TypeName<T>().c_str(), State::StaticRegisterType()->mName.c_str());
}

// The common shape of a concrete state: registration under "State" and a Clone that copies every member.
//
//   class Patrol : public TState<Patrol> { ... };
template <typename T> class TState : public State
{
public:
    using State::State;
    TypeNode* RegisterType() override { return RegisterStateType<T>(); }
    State* Clone() override { return new T(static_cast<const T&>(*this)); }
};
