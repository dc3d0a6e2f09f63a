/*
 * Takes the end time of the skeleton's current clip at start and removes the owner once the summed
 * frame times exceed it. Without a clip that time is 0.
 */
#include "logiccomponents/DustRockLogic.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"

void DustRockLogic::Initialize()
{
    mDuration = 0.0f;
    SpineAnimation* skeleton = mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
    if (skeleton != nullptr && skeleton->mAnimationState != nullptr)
        if (const skel::TrackEntry* entry = skeleton->mAnimationState->GetCurrent())
            mDuration = entry->mAnimationEnd;
}

void DustRockLogic::Update()
{
    mTime += FrameTime();
    if (mTime > mDuration)
        RemoveObject(mOwner);
}
