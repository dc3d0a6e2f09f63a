/*
 * Runs a skeleton animation once on request, then freezes it, and asks for its owner's removal
 * when told to. Outside code sets the two flags; Update reads them and adds up frame time against
 * the length that Initialize measured.
 */
#include "sorginalogic/StalactiteLogic.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "platform/os/Assert.h"
#include "platform/skeleton/AnimationState.h"

void StalactiteLogic::Initialize()
{
    mAnimation = mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationLength = 0.0f;
    // Without a current entry the length stays 0, so a play order ends in the same update that
    // starts it.
    if (mAnimation != nullptr && mAnimation->mAnimationState != nullptr)
        if (const skel::TrackEntry* entry = mAnimation->mAnimationState->GetCurrent())
            mAnimationLength = entry->mAnimationEnd;
    mTimer = 0.0f;
    mbPlay = false;
    mbRelease = false;
}

void StalactiteLogic::Update()
{
    if (mbPlay && mAnimation != nullptr)
    {
        mAnimation->mbPause = false;
        mTimer += FrameTime();
        if (mTimer >= mAnimationLength)
        {
            mAnimation->mbPause = true;
            mbPlay = false;
        }
    }
    // Asked again each update until the object is gone; the space ignores the repeats.
    if (mbRelease && mOwner != nullptr)
        RemoveObject(mOwner);
}
