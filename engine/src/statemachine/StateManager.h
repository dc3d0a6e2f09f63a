#pragma once

#include "ISystem.h"
#include "Singleton.h"

// Runs the state machines of every actor once per frame. No actor type exists yet, so there is nothing
// to run.
class StateManager : public ISystem
{
public:
    TypeNode* RegisterType() override;
    static StateManager** GetInstance() { return SingletonAddress<StateManager>(); }
    void Update() override {}
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Empties the actor list.
    virtual void Shutdown() {}
};
