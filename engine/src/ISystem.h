#pragma once

#include "IBase.h"

// Base of the engine's systems: singletons that the frame loop initialises, updates and shuts down.
class ISystem : public IBase
{
public:
    TypeNode* RegisterType() override;
    ~ISystem() override = default;
    virtual bool Initialize() { return true; }
    virtual void Update() {}
    // Address of the system's singleton pointer; null for systems without one.
    virtual void* InstanceAddress() { return nullptr; }
    virtual ISystem* Instance() { return nullptr; }
};
