#pragma once

#include "ISystem.h"
#include "Singleton.h"

// Steps the rigid bodies of every space with the fixed 1/60 s step. No body type exists yet, so the
// system has nothing to step.
class PhysicsSystem : public ISystem
{
public:
    TypeNode* RegisterType() override;
    static PhysicsSystem** GetInstance() { return SingletonAddress<PhysicsSystem>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    void Update() override {}
    // Empties every space's body list.
    virtual void Shutdown() {}
};
