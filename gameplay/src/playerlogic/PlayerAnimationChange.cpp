/*
 * Keeps the hero's run animation turned the way the movement faces. Update reads the facing,
 * PickDirection turns it into a suffix and a mirror flag, and a changed suffix switches the
 * skeleton to the base name plus that suffix. The track time is carried over the switch, so the
 * run cycle goes on instead of starting again.
 */
#include "playerlogic/PlayerAnimationChange.h"

#include "GameCheck.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerMovement.h"

#include <cmath>

SpineAnimation* PlayerAnimationChange::AnimationComp() const
{
    return mSkeletonCache.Get(mOwner);
}

PlayerMovement* PlayerAnimationChange::PlayerDirection() const
{
    return mMovementCache.Get(mOwner);
}

void PlayerAnimationChange::Initialize()
{
    // Named so that the reports name what is missing.
    const SpineAnimation* mAnimationComp = AnimationComp();
    GAME_CHECK(mAnimationComp != nullptr);
    const PlayerMovement* mPlayerDirection = PlayerDirection();
    GAME_CHECK(mPlayerDirection != nullptr);
    mBaseName = "ZodorRun";
    mNewSuffix = "_W";
    mTrackTime = 0.0f;
}

void PlayerAnimationChange::PickDirection()
{
    // With x as the first argument the angle is measured from the y axis, in degrees: a direction
    // of (0, 1) gives 0 and (1, 0) gives 90.
    mAngle = std::atan2(static_cast<double>(mDirection.x), static_cast<double>(mDirection.y)) / 0.017453292;
    bool flip = false;
    const int index = AnimationChange::PickSuffix(mAngle, true, flip);
    if (index >= 0)
        mNewSuffix = AnimationChange::kSuffixes[index];
    if (SpineAnimation* skeleton = AnimationComp())
        skeleton->mbFlipX = flip;
}

void PlayerAnimationChange::Update()
{
    SpineAnimation* skeleton = AnimationComp();
    const PlayerMovement* movement = PlayerDirection();
    if (skeleton == nullptr || movement == nullptr)
        return;
    mDirection = movement->mFacing;
    // A zero vector has no direction, and atan2 would report it as 0 degrees; skipping it keeps
    // the last suffix and mirroring.
    if (mDirection.x != 0.0f || mDirection.y != 0.0f)
        PickDirection();
    skel::AnimationState* state = skeleton->mAnimationState.get();
    if (mNewSuffix != mCurrentSuffix && state != nullptr)
    {
        const skel::TrackEntry* before = state->GetCurrent();
        // Read before SetAnimation changes the track; the entry that is current afterwards gets
        // this time plus one frame's advance.
        mTrackTime = before != nullptr ? before->mTrackTime : 0.0f;
        // The base "ZodorRun" and the suffix "_W" give "ZodorRun_W".
        mFullName.assign(mBaseName).append(mNewSuffix);
        skeleton->SetAnimation(true, mFullName);
        mTrackTime += FrameTime() * skeleton->mRelSpeed;
        if (skel::TrackEntry* entry = state->GetCurrent())
            entry->mTrackTime = mTrackTime;
    }
    mCurrentSuffix = mNewSuffix;
}
