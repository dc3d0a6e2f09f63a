#include "logiccomponents/DeathParticles.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"

#include <algorithm>

void DeathParticles::Initialize()
{
    mTime = 0.0f;
    mEmitTime = kEmitTime;
    mParticles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
    mCompanion = FindLevelObject("companion");
    if (mParticles == nullptr)
        return;
    mParticles->mPosition = mOwner->mPosition;
    if (mCompanion != nullptr)
    {
        mCompanionPosition = mCompanion->mPosition;
        mParticles->mDestinationTarget = &mCompanionPosition;
    }
    mParticleLife = std::max(mParticles->minLife, mParticles->maxLife);
}

void DeathParticles::Update()
{
    if (mCompanion != nullptr)
        mCompanionPosition = mCompanion->mPosition;
    mTime += FrameTime();
    if (mTime > mEmitTime && mParticles != nullptr)
        mParticles->mbPause = true;
    if (mTime > mParticleLife + mEmitTime)
        RemoveObject(mOwner);
}
