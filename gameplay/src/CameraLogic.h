#pragma once

#include "ISystem.h"
#include "Singleton.h"

// The camera director of "LevelWithSpaces": following, joints, cinematics and shake. It has no follow
// targets or joints yet, so each step has nothing to do.
class CameraLogic : public ISystem
{
public:
    TypeNode* RegisterType() override;
    static CameraLogic** GetInstance() { return SingletonAddress<CameraLogic>(); }
    bool Initialize() override { return true; }
    void Update() override {}
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Empties the list of camera joints.
    virtual void Shutdown() {}
};
