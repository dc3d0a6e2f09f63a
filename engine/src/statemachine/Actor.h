#pragma once

#include "IComp.h"

#include <cstddef>
#include <string>
#include <vector>

class State;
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
    // The machines' inspector (ActorInspector.cpp): each machine renamed, its states added from the state
    // list, edited (State::Edit), removed and one chosen as the initial state; machines added and removed.
    // True when something changed. Undo steps of a state's rows are keyed
    // "<machine index>/<state name>/<row key>".
    bool Edit() override;

    // A new, empty machine named "Change Name", appended and returned.
    StateMachine* AddStateMachine();
    // The inspector's edits. Removing refuses an Actor's last machine and a machine's last state; a removed
    // state leaves no pointer of its machine behind. Adding creates the state of that class name under the
    // same name, and adds nothing for a name the machine holds or no class has. Each: true when it changed
    // something.
    bool RemoveStateMachine(std::size_t index);
    static bool RemoveState(StateMachine& machine, State* state);
    static bool AddStateTo(StateMachine& machine, const std::string& name);

    std::vector<StateMachine*> mStateMachines;

private:
    // One machine's block; true when it changed. Sets removeMachine when its "x" was pressed.
    bool EditStateMachine(std::size_t index, bool& removeMachine);
    // The machine's states: each one's "Remove" and its own rows.
    bool EditStates(std::size_t index);
    // The modal "New State Popup", drawn at the end of every Edit: a state chosen by name joins the machine
    // whose "+" opened it.
    bool NewStatePopup();

    struct Unregistered
    {
    };
    // No machine and no registration: the start of a clone.
    explicit Actor(Unregistered);
    void DeleteStateMachines();
    void AdoptClonesOf(const Actor& source);
};
