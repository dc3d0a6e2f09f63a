/*
 * Gives enemy states null-tolerant access to their owner, their machine and the running animation.
 * A missing link yields null, 0 or no switch, so callers need no checks of their own.
 */
#include "logiccomponents/StateHelpers.h"

#include "graphics/spinecomp/SpineAnimation.h"
#include "platform/skeleton/AnimationState.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

GameObject* StateOwner(const State& state)
{
    return state.mActor != nullptr ? state.mActor->GetOwner() : nullptr;
}

void SwitchState(State& state, const char* name)
{
    if (state.mMachine == nullptr)
        return;
    // An unknown name leaves mNext untouched, so an earlier request still stands.
    if (State* next = state.mMachine->FindState(name))
        state.mMachine->mNext = next;
}

float TrackEnd(const SpineAnimation* skeleton)
{
    if (skeleton == nullptr || skeleton->mAnimationState == nullptr)
        return 0.0f;
    const skel::TrackEntry* entry = skeleton->mAnimationState->GetCurrent();
    return entry != nullptr ? entry->mAnimationEnd : 0.0f;
}
