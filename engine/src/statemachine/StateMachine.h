#pragma once

#include "IBase.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

class State;
class Actor;

// A named set of states of which one runs at a time. The machine owns its states; mCurrent, mNext and
// mInitial always point into mStates or are null.
class StateMachine : public IBase
{
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    TypeNode* RegisterType() override;
    ~StateMachine() override;
    // A copy with a new id, holding a clone of every state (a state that gives none is reported).
    virtual StateMachine* Clone();
    // Same name, initial state and states with the same saved settings, in the same order.
    bool SameSettings(StateMachine& other);
    virtual void FromJson(const nlohmann::json& value);
    virtual void ToJson(nlohmann::json& value);

    // Takes the state and returns true; returns false and leaves the state with the caller when it is null
    // or its name is already taken.
    bool AddState(State* state);
    State* FindState(const char* name) const;
    // Hands every state the Actor too, for machines moved into an Actor.
    void SetActor(Actor* actor);

    std::vector<State*> mStates;
    Actor* mActor = nullptr;
    State* mCurrent = nullptr;
    State* mNext = nullptr;
    State* mInitial = nullptr;
};
