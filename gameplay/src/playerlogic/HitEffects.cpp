/*
 * Starts one directional emitter for a hit and later silences the whole effect. Initialize pauses
 * the particle chain, copies the hero's facing suffix and takes the end of the skeleton's current
 * animation as the length. Update picks an emitter from the table in its first two calls and
 * pauses the chain in later ones. The suffix stays as it was at the start, while mirroring and
 * swing are read from the hero again in those two updates.
 */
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
    // For "_W", mirrored, the first swing reads mNames[0][1], "SE", and the second reads
    // mNames[1][1], "NE". A suffix without a row, such as "_E", gives null, and Update then starts
    // no emitter.
    for (const EmitterRow& row : kEmitters)
        if (suffix == row.mSuffix)
            return row.mNames[secondSwing ? 1 : 0][mirrored ? 1 : 0];
    return nullptr;
}

SpineAnimation* HitEffects::Skeleton() const
{
    return mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
}

ParticleSystem* HitEffects::Particles() const
{
    return mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
}

void HitEffects::PauseAll()
{
    ParticleSystem* first = Particles();
    if (first == nullptr)
        return;
    for (ParticleSystem* link = first; link != nullptr; link = link->NextPartSystem)
        link->mbPause = true;
    first->mbEditorActive = false;
}

void HitEffects::Initialize()
{
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    PauseAll();
    const AnimationChange* animation = mPlayer.Get<AnimationChange>();
    mSuffix = animation != nullptr ? animation->mSuffix : std::string();
    mFrames = 0;
    mLength = 0.0f;
    SpineAnimation* skeleton = Skeleton();
    if (skeleton != nullptr && skeleton->mAnimationState != nullptr)
        if (skel::TrackEntry* entry = skeleton->mAnimationState->GetCurrent())
        {
            entry->mAnimationStart = kSkeletonStart;
            mLength = entry->mAnimationEnd;
        }
    mElapsed = 0.0f;
}

void HitEffects::Update()
{
    // With an animation end of 1.0 the skeleton is hidden once 0.7 has elapsed; the second test
    // cuts longer animations off just past 2.0. A length left at 0 puts the limit at -0.3, so the
    // first update already passes it.
    if (mElapsed >= mLength - kTail || mElapsed > kLongest)
    {
        PauseAll();
        if (SpineAnimation* skeleton = Skeleton())
            skeleton->mbVisible = false;
    }
    // Holds the count from before this call, so the first two updates see 0 and 1 and reach the
    // emitter, and from 2 on the chain is paused.
    const int before = mFrames++;
    if (before < 2)
    {
        const AnimationChange* animation = mPlayer.Get<AnimationChange>();
        const PlayerInfo* info = mPlayer.Get<PlayerInfo>();
        // A hero that is gone or lacks a component counts as not mirrored and in the first swing.
        const bool mirrored = animation != nullptr && animation->mbFlipX;
        const bool second = info != nullptr && info->mbSwingEnded;
        const char* name = EmitterFor(mSuffix, mirrored, second);
        ParticleSystem* first = Particles();
        if (name != nullptr && first != nullptr)
            if (ParticleSystem* emitter = first->FindByName(name))
                emitter->mbPause = false;
    }
    else
        PauseAll();
    mElapsed += FrameTime();
}
