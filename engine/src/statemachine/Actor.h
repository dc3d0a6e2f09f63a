#pragma once

#include "IComp.h"

#include <vector>

class StateMachine;

// The component that runs an object's state machines, in vector order, once per frame when StateManager
// asks. Made by the Factory it starts with the "Default State Machine" and is registered with StateManager.
class Actor : public IComp
{
public:
    Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    static TypeNode* StaticRegisterType();
    TypeNode* RegisterType() override;
    ~Actor() override;
    // Switch, then update: see the body. Called only by StateManager::Update.
    void Update() override;
    void Shutdown() override;
    // Not registered with StateManager, like the clone of any other component is not run by its system.
    IComp* Clone() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;
    void CopyFrom(IComp* other) override;
    bool IsSameType(IComp* other) override;
    // Machines in the same order with the same names, initial states and saved state settings.
    bool Equals(IComp* other) override;
    // A tree node per machine with each state's rows (State::Edit). Undo steps of a state's rows are
    // keyed "<machine index>/<state name>/<row key>".
    bool Edit() override;

    // A new, empty machine named "Change Name", appended and returned.
    StateMachine* AddStateMachine();

    std::vector<StateMachine*> mStateMachines;

private:
    struct Unregistered
    {
    };
    // No machine and no registration: the start of a clone.
    explicit Actor(Unregistered);
    void DeleteStateMachines();
    void AdoptClonesOf(const Actor& source);
};
