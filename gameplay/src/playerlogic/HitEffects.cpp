#include "playerlogic/HitEffects.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerInfo.h"

namespace
{
// Per facing suffix, the emitters of the first swing (plain, mirrored) and the second (plain, mirrored).
struct EmitterRow
{
    const char* mSuffix;
    const char* mNames[2][2];
};
constexpr EmitterRow kEmitters[] = {
    {"_NW", {{"west", "east"}, {"north", "north"}}},
    {"_W", {{"SW", "SE"}, {"NW", "NE"}}},
    {"_SW", {{"south", "south"}, {"west", "east"}}},
    {"_N", {{"NW", "NW"}, {"NE", "NE"}}},
    {"_S", {{"SE", "SE"}, {"SW", "SW"}}},
};
} // namespace

const char* HitEffects::EmitterFor(const std::string& suffix, bool mirrored, bool secondSwing)
{
    for (const EmitterRow& row : kEmitters)
        if (suffix == row.mSuffix)
            return row.mNames[secondSwing ? 1 : 0][mirrored ? 1 : 0];
    return nullptr;
}

void HitEffects::PauseAll()
{
    if (mParticles == nullptr)
        return;
    for (ParticleSystem* link = mParticles; link != nullptr; link = link->NextPartSystem)
        link->mbPause = true;
    mParticles->mbEditorActive = false;
}

void HitEffects::Initialize()
{
    mPlayer = FindLevelObject("player");
    mPlayerAnimation = mPlayer != nullptr ? mPlayer->GetComponent<AnimationChange>() : nullptr;
    mPlayerInfo = mPlayer != nullptr ? mPlayer->GetComponent<PlayerInfo>() : nullptr;
    mSkeleton = mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
    mParticles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
    PauseAll();
    mSuffix = mPlayerAnimation != nullptr ? mPlayerAnimation->mSuffix : std::string();
    mFrames = 0;
    mLength = 0.0f;
    if (mSkeleton != nullptr && mSkeleton->mAnimationState != nullptr)
        if (skel::TrackEntry* entry = mSkeleton->mAnimationState->GetCurrent())
        {
            entry->mAnimationStart = kSkeletonStart;
            mLength = entry->mAnimationEnd;
        }
    mElapsed = 0.0f;
}

void HitEffects::Update()
{
    if (mElapsed >= mLength - kTail || mElapsed > kLongest)
    {
        PauseAll();
        if (mSkeleton != nullptr)
            mSkeleton->mbVisible = false;
    }
    const int before = mFrames++;
    if (before < 2)
    {
        const bool mirrored = mPlayerAnimation != nullptr && mPlayerAnimation->mbFlipX;
        const bool second = mPlayerInfo != nullptr && mPlayerInfo->mbSwingEnded;
        const char* name = EmitterFor(mSuffix, mirrored, second);
        if (name != nullptr && mParticles != nullptr)
            if (ParticleSystem* emitter = mParticles->FindByName(name))
                emitter->mbPause = false;
    }
    else
        PauseAll();
    mElapsed += FrameTime();
}
