/*
 * Builds, copies, compares, saves and destroys a machine's list of states. Loading and cloning
 * both pass each new state through AddState, which sets its back pointers and refuses a name
 * already taken. A refused state stays with the caller, which deletes it. Comparison reuses the
 * saved records, so what ToJson leaves out does not count as a difference.
 */
#include "statemachine/StateMachine.h"

#include "TypeRegistry.h"
#include "serializer/JsonRead.h"
#include "statemachine/State.h"
#include "statemachine/StateManager.h"

#include <iostream>
#include <nlohmann/json.hpp>

TypeNode* StateMachine::RegisterType()
{
    return TypeRegistry::Register(TypeName<StateMachine>().c_str(), TypeName<IBase>().c_str());
}

StateMachine::~StateMachine()
{
    // Cleared before the deletes, so a state's destructor that looks at these finds null and not a
    // state already gone.
    mCurrent = mNext = mInitial = nullptr;
    for (auto it = mStates.rbegin(); it != mStates.rend(); ++it)
        delete *it;
}

bool StateMachine::AddState(State* state)
{
    if (state == nullptr || FindState(state->mName.c_str()) != nullptr)
        return false;
    state->mActor = mActor;
    state->mMachine = this;
    mStates.push_back(state);
    return true;
}

State* StateMachine::FindState(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (State* state : mStates)
        if (state->mName == name)
            return state;
    return nullptr;
}

void StateMachine::SetActor(Actor* actor)
{
    mActor = actor;
    for (State* state : mStates)
        state->mActor = actor;
}

bool StateMachine::SameSettings(StateMachine& other)
{
    // States have no compare of their own: their records say everything they save.
    nlohmann::json mine;
    nlohmann::json theirs;
    // The running and the pending state are not written, so two machines that differ only in those
    // compare equal.
    ToJson(mine);
    other.ToJson(theirs);
    return mine == theirs;
}

StateMachine* StateMachine::Clone()
{
    auto* copy = new StateMachine();
    copy->mName = mName;
    for (State* state : mStates)
    {
        State* clone = state->Clone();
        if (!copy->AddState(clone))
        {
            // Clones carry their source's name, so this only rejects a misbehaving Clone: said, not hidden.
            std::cerr << "State machine " << mName << ": state " << state->mName
                      << (clone == nullptr ? " gave no copy" : " gave a copy under a taken name")
                      << "; the copy lacks it" << std::endl;
            delete clone;
            continue;
        }
        // Each role is carried over to the clone of the state that holds it; one state may hold
        // several. A role whose clone was refused stays null.
        if (state == mCurrent)
            copy->mCurrent = clone;
        if (state == mNext)
            copy->mNext = clone;
        if (state == mInitial)
            copy->mInitial = clone;
    }
    return copy;
}

void StateMachine::ToJson(nlohmann::json& value)
{
    value["Name"] = mName;
    // The class name is written, not mName, because FromJson names each state after its class: a
    // Patrol state saves as "Patrol" and is found again by that name.
    if (mInitial != nullptr)
        value["CurrentStateName"] = mInitial->RegisterType()->mName;
    // With no states this stays null rather than an empty array, which FromJson accepts.
    nlohmann::json& states = value["States"];
    for (State* state : mStates)
    {
        nlohmann::json record;
        record["_type"] = state->RegisterType()->mName;
        state->ToJson(record);
        states.push_back(std::move(record));
    }
}

void StateMachine::FromJson(const nlohmann::json& value)
{
    mName = Member(value, "Name").get<std::string>();
    const nlohmann::json& states = Member(value, "States");
    if (states.is_null())
        return;
    if (!states.is_array())
        throw nlohmann::json::type_error::create(
            302, "type must be array, but is " + std::string(states.type_name()), &states);
    for (const nlohmann::json& record : states)
    {
        const std::string type = Member(record, "_type").get<std::string>();
        State* state = StateManager::CreateState(type, type);
        if (state == nullptr)
        {
            std::cerr << "Could not create state: " << type << std::endl;
            continue;
        }
        if (!AddState(state))
        {
            std::cerr << "Duplicate state ignored: " << type << " in state machine " << mName << std::endl;
            delete state;
            continue;
        }
        state->FromJson(record);
    }
    // Saving leaves the key out when no initial state is set; such a machine loads idle.
    const nlohmann::json& initial = Member(value, "CurrentStateName");
    if (initial.is_null())
        return;
    // An unknown name leaves both pointers null. Otherwise the state is only pending: mCurrent is
    // untouched and nothing has been entered yet.
    mInitial = FindState(initial.get<std::string>().c_str());
    if (mInitial != nullptr)
        mNext = mInitial;
}
