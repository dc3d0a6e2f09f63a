/*
 * Sets up the program and quad that particle systems share, and steps each listed system.
 * Initialize has to come before any system's own, which copies the pointers to both. The two lists
 * only borrow their systems, so Teardown clears them without deleting any.
 */
#include "graphics/particles/ParticleManager.h"

#include "TypeRegistry.h"
#include "graphics/ShaderProgram.h"
#include "graphics/particles/ParticleSystem.h"

TypeNode* ParticleManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<ParticleManager>().c_str(), TypeName<ISystem>().c_str());
}

bool ParticleManager::Initialize()
{
    if (!CreateShaderProgram(&mParticleProgram, "..//Resources//Shaders//Particle//"))
        return false;
    mParticleModel.BuildInstancingQuad();
    mParticleModel.SetupInstancing();
    return true;
}

void ParticleManager::UpdateAll(double dt)
{
    // Index loop: a system's update never adds or removes systems, but stay safe if gameplay ever does.
    for (size_t i = 0; i < mSystems.size(); ++i)
        mSystems[i]->UpdateParticles(dt);
}

void ParticleManager::Teardown()
{
    mSystems.clear();
    mDrawQueue.clear();
    if (mParticleProgram != nullptr)
    {
        // GL puts off deleting a program while it is current, so it is released first.
        ShaderProgram::UseNone();
        mParticleProgram->Delete();
        delete mParticleProgram;
        mParticleProgram = nullptr;
    }
}
