/*
 * Runs a list of state machines as one component and handles its copying, comparison and JSON
 * form. The actor owns its machines through raw pointers: whatever replaces the list deletes the
 * old ones first, and each machine points back to its actor. The default constructor enters the
 * actor in the StateManager's list, and both Shutdown and the destructor take it out.
 */
#include "statemachine/Actor.h"

#include "TypeRegistry.h"
#include "serializer/JsonRead.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <nlohmann/json.hpp>
#include <string>

Actor::Actor()
{
    AddStateMachine()->mName = "Default State Machine";
    (*StateManager::GetInstance())->AddActor(this);
}

// Starts with no machine and outside the StateManager's list; Clone fills the machines in
// afterwards.
Actor::Actor(Unregistered) {}

Actor::~Actor()
{
    // An Actor deleted without Shutdown must not stay behind in the list that the frame loop walks.
    if (StateManager* manager = StateManager::Existing())
        manager->RemoveActor(this);
    DeleteStateMachines();
}

TypeNode* Actor::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<Actor>().c_str(), TypeName<IComp>().c_str());
}

TypeNode* Actor::RegisterType()
{
    return StaticRegisterType();
}

void Actor::Update()
{
    // Each machine finishes its switch and update before the next one starts, so machine 0 can steer
    // machine 1 within the frame. mNext is read again after Exit, so OnExit may still redirect the switch.
    for (std::size_t i = 0; i < mStateMachines.size(); ++i)
    {
        StateMachine* machine = mStateMachines[i];
        if (machine->mNext != machine->mCurrent)
        {
            if (machine->mCurrent != nullptr)
                machine->mCurrent->Exit();
            // A null mNext leaves the machine idle. If Enter sets mNext again, the state just
            // entered still gets its Update below, and the new switch happens at the next call.
            machine->mCurrent = machine->mNext;
            if (machine->mCurrent != nullptr)
                machine->mCurrent->Enter();
        }
        if (machine->mCurrent != nullptr)
            machine->mCurrent->Update();
    }
}

void Actor::Shutdown()
{
    if (StateManager* manager = StateManager::Existing())
        manager->RemoveActor(this);
}

IComp* Actor::Clone()
{
    auto* copy = new Actor(Unregistered{});
    copy->AdoptClonesOf(*this);
    return copy;
}

void Actor::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<Actor*>(other);
    // Copying from itself would delete the machines before they could be cloned.
    if (source == nullptr || source == this)
        return;
    DeleteStateMachines();
    AdoptClonesOf(*source);
}

bool Actor::IsSameType(IComp* other)
{
    return dynamic_cast<Actor*>(other) != nullptr;
}

bool Actor::Equals(IComp* other)
{
    auto* actor = dynamic_cast<Actor*>(other);
    if (actor == nullptr || actor->mStateMachines.size() != mStateMachines.size())
        return false;
    // Machines are compared by position, so the same machines in another order are not equal.
    for (std::size_t i = 0; i < mStateMachines.size(); ++i)
        if (!mStateMachines[i]->SameSettings(*actor->mStateMachines[i]))
            return false;
    return true;
}

StateMachine* Actor::AddStateMachine()
{
    auto* machine = new StateMachine();
    machine->mName = "Change Name";
    machine->mActor = this;
    mStateMachines.push_back(machine);
    return machine;
}

void Actor::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    // With no machines this value stays null, which FromJson reads back as an empty list.
    nlohmann::json& machines = record["State Machines"];
    for (StateMachine* machine : mStateMachines)
    {
        nlohmann::json value;
        machine->ToJson(value);
        machines.push_back(std::move(value));
    }
}

void Actor::FromJson(const nlohmann::json& record)
{
    DeleteStateMachines();
    const nlohmann::json& machines = Member(record, "State Machines");
    if (machines.is_null())
        return;
    // Iterating a JSON object would walk its values as if they were machines, so anything but an
    // array is refused.
    if (!machines.is_array())
        throw nlohmann::json::type_error::create(
            302, "type must be array, but is " + std::string(machines.type_name()), &machines);
    for (const nlohmann::json& value : machines)
    {
        auto* machine = new StateMachine();
        machine->mActor = this;
        // Stored before it is read, so if FromJson throws, the actor still owns the machine and
        // deletes it later.
        mStateMachines.push_back(machine);
        machine->FromJson(value);
    }
}

void Actor::DeleteStateMachines()
{
    for (StateMachine* machine : mStateMachines)
        delete machine;
    mStateMachines.clear();
}

void Actor::AdoptClonesOf(const Actor& source)
{
    for (StateMachine* machine : source.mStateMachines)
    {
        StateMachine* copy = machine->Clone();
        // The clone must point to this actor, not to the source's.
        copy->SetActor(this);
        mStateMachines.push_back(copy);
    }
}
