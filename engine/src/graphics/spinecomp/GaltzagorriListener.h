#pragma once

#include "platform/skeleton/AnimationState.h"

class IComp;
class SpineAnimation;

// The animation-state listener every skeleton gets in the game. It reacts to no event.
class GaltzagorriListener : public skel::AnimationStateListener
{
public:
    GaltzagorriListener(SpineAnimation* animation, IComp* animationChange)
        : mAnimation(animation), mAnimationChange(animationChange)
    {
    }
    void Callback(skel::AnimationState&, skel::EventType, skel::TrackEntry*) override {}

    SpineAnimation* mAnimation = nullptr;
    // The owner's AnimationChange (a game type), or null.
    IComp* mAnimationChange = nullptr;
};
