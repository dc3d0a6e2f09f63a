#include "playerlogic/PlayerAnimationChange.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerMovement.h"

#include <cmath>

void PlayerAnimationChange::Initialize()
{
    mAnimationComp = mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
    mPlayerDirection = mOwner != nullptr ? mOwner->GetComponent<PlayerMovement>() : nullptr;
    TARKEL_ASSERT(mPlayerDirection != nullptr);
    mBaseName = "ZodorRun";
    mNewSuffix = "_W";
    mTrackTime = 0.0f;
}

void PlayerAnimationChange::PickDirection()
{
    mAngle = std::atan2(static_cast<double>(mDirection.x), static_cast<double>(mDirection.y)) / 0.017453292;
    bool flip = false;
    const int index = AnimationChange::PickSuffix(mAngle, true, flip);
    if (index >= 0)
        mNewSuffix = AnimationChange::kSuffixes[index];
    if (mAnimationComp != nullptr)
        mAnimationComp->mbFlipX = flip;
}

void PlayerAnimationChange::Update()
{
    if (mAnimationComp == nullptr || mPlayerDirection == nullptr)
        return;
    mDirection = mPlayerDirection->mFacing;
    if (mDirection.x != 0.0f || mDirection.y != 0.0f)
        PickDirection();
    skel::AnimationState* state = mAnimationComp->mAnimationState.get();
    if (mNewSuffix != mCurrentSuffix && state != nullptr)
    {
        const skel::TrackEntry* before = state->GetCurrent();
        mTrackTime = before != nullptr ? before->mTrackTime : 0.0f;
        mFullName.assign(mBaseName).append(mNewSuffix);
        mAnimationComp->SetAnimation(true, mFullName);
        mTrackTime += FrameTime() * mAnimationComp->mRelSpeed;
        if (skel::TrackEntry* entry = state->GetCurrent())
            entry->mTrackTime = mTrackTime;
    }
    mCurrentSuffix = mNewSuffix;
}
