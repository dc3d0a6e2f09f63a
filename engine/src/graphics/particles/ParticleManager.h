#pragma once

#include "ISystem.h"
#include "Singleton.h"
#include "graphics/Model.h"

#include <vector>

class ParticleSystem;
class ShaderProgram;

// What every particle system shares: the particle program, the instanced quad with its instance buffer,
// the list of initialised systems (updated by the frame loop) and the draw queue of one camera pass.
class ParticleManager : public ISystem
{
public:
    static ParticleManager** GetInstance() { return SingletonAddress<ParticleManager>(); }
    TypeNode* RegisterType() override;
    ~ParticleManager() override = default;
    // Loads the particle program and builds the quad; false when the program does not link.
    bool Initialize() override;
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }

    // Draws the queued systems with their blending and empties the queue.
    void Draw();
    // UpdateParticles of every listed system.
    void UpdateAll(double dt);
    // Empties the list and deletes the program (context still current).
    void Teardown();

    std::vector<ParticleSystem*> mSystems;
    std::vector<ParticleSystem*> mDrawQueue;
    Model mParticleModel;
    ShaderProgram* mParticleProgram = nullptr;
};
