/*
 * Pauses the owner's particles after mEmitTime and removes the owner when the longest-lived
 * particle has had time to die. Initialize points the particle system at mCompanionPosition, and
 * Update refreshes that copy.
 */
#include "logiccomponents/DeathParticles.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"

#include <algorithm>

void DeathParticles::Initialize()
{
    mTime = 0.0f;
    mEmitTime = kEmitTime;
    ParticleSystem* particles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
    const GameObject* companion = FindLevelObject("companion");
    mCompanion = companion != nullptr ? companion->GetHandle() : ObjectHandle();
    if (particles == nullptr)
        return;
    particles->mPosition = mOwner->mPosition;
    if (companion != nullptr)
    {
        mCompanionPosition = companion->mPosition;
        particles->mDestinationTarget = &mCompanionPosition;
    }
    // With a longest life of 2 s the owner goes after 2 + 1.2 = 3.2 s.
    mParticleLife = std::max(particles->minLife, particles->maxLife);
}

void DeathParticles::Update()
{
    // Once the companion is gone its last position stays as the target.
    if (const GameObject* companion = mCompanion.Get())
        mCompanionPosition = companion->mPosition;
    mTime += FrameTime();
    if (ParticleSystem* particles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
        particles != nullptr && mTime > mEmitTime)
        particles->mbPause = true;
    if (mTime > mParticleLife + mEmitTime)
        RemoveObject(mOwner);
}
