#pragma once

#include "ISystem.h"
#include "statemachine/State.h"

#include <cstddef>
#include <string>
#include <vector>

class Actor;

using StateCreator = State* (*)(const char* instanceName);

// Runs every registered Actor once per frame and owns the vocabulary of states: the factory that makes a
// state from its class name, and the list of names the editor offers. The engine knows no state class; the
// game fills the factory through its registration hook before Initialize.
class StateManager : public ISystem
{
public:
    static StateManager** GetInstance();
    // The instance if it exists, without creating one (for teardown paths).
    static StateManager* Existing();

    TypeNode* RegisterType() override;
    ~StateManager() override = default;
    // Takes the editor's list of state names from the registrations made so far.
    bool Initialize() override;
    void Update() override;
    void* InstanceAddress() override;
    ISystem* Instance() override;
    // Forgets every Actor (a level ends); the Actors are not deleted.
    virtual void Shutdown();

    void AddActor(Actor* actor);
    void RemoveActor(Actor* actor);

    // A new state of the class registered as typeName (exact, case-sensitive), named instanceName; null when
    // no such class is registered. The caller owns it until a machine takes it.
    static State* CreateState(const std::string& typeName, const std::string& instanceName);

    // Registration. A name registered twice keeps its first creator and place.
    static void AddStateCreator(const std::string& typeName, StateCreator creator);
    // A name the editor offers; it need not have a creator.
    static void AddStateName(const std::string& name);
    // Every class registered so far, offered by the editor or not, in name order.
    static std::vector<std::string> StateClassNames();
    // Registers T under its class name, offered by the editor unless editorOffer is false.
    template <typename T> static void RegisterState(bool editorOffer = true)
    {
        const std::string& name = RegisterStateType<T>()->mName;
        AddStateCreator(name, [](const char* instanceName) -> State* { return new T(instanceName); });
        if (editorOffer)
            AddStateName(name);
    }

    std::vector<Actor*> mActors;
    std::vector<std::string> mStateNames;

private:
    StateManager() = default;

    // Where Update's walk is; may reach -1 when removals step it back before the first Actor.
    std::ptrdiff_t mWalkIndex = 0;
    bool mbWalking = false;
};
