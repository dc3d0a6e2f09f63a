/*
 * Keeps one track entry, moves its time forward and poses a skeleton from it. Update changes only
 * the track time and reports completion to the listener; Apply then converts that time into
 * animation time and runs the timelines, so a frame calls Update before Apply. The animation is
 * held by pointer and must outlive its use here, including as mLastApplied after a change.
 */
#include "platform/skeleton/AnimationState.h"

#include "platform/skeleton/Animation.h"

#include <cmath>

namespace skel
{

float TrackEntry::GetAnimationTime() const
{
    if (mbLoop)
    {
        const float duration = mAnimationEnd - mAnimationStart;
        if (duration <= 0.0f)
        {
            return mAnimationStart;
        }
        // With start 1, end 3 and track time 5, this gives 1 + (5 mod 2) = 2.
        return mAnimationStart + std::fmod(mTrackTime, duration);
    }
    return std::fmin(mTrackTime + mAnimationStart, mAnimationEnd);
}

TrackEntry* AnimationState::SetAnimation(const Animation& animation, bool loop)
{
    if (mbHasEntry)
    {
        // The listener gets a copy: it may set another animation from inside the call.
        TrackEntry old = mEntry;
        Notify(EventType::Interrupt, &old);
        Notify(EventType::End, &old);
    }
    // The entry is overwritten in place, which resets its track time and range and changes what
    // earlier returned pointers show.
    mEntry = TrackEntry{};
    mEntry.mAnimation = &animation;
    mEntry.mbLoop = loop;
    mEntry.mAnimationEnd = animation.mDuration;
    mbHasEntry = true;
    Notify(EventType::Start, &mEntry);
    return &mEntry;
}

void AnimationState::Update(float delta)
{
    if (!mbHasEntry)
    {
        return;
    }
    const float before = mEntry.mTrackTime;
    mEntry.mTrackTime += delta;
    if (delta <= 0.0f)
    {
        // Rewinding or standing still moves the time but reports no completion.
        return;
    }
    const float duration = mEntry.mAnimationEnd - mEntry.mAnimationStart;
    bool complete = false;
    if (mEntry.mbLoop)
    {
        // A loop ends when the whole-loop count changes: with duration 2, going from 1.9 to 2.1
        // takes it from 0 to 1.
        complete =
            duration <= 0.0f || std::floor(before / duration) != std::floor(mEntry.mTrackTime / duration);
    }
    else
    {
        complete = before < duration && mEntry.mTrackTime >= duration;
    }
    if (complete)
    {
        Notify(EventType::Complete, &mEntry);
    }
}

bool AnimationState::Apply(Skeleton& skeleton)
{
    if (!mbHasEntry || !mEntry.mAnimation)
    {
        return false;
    }
    const Animation& animation = *mEntry.mAnimation;
    if (mLastApplied && mLastApplied != &animation)
    {
        // The new timelines touch only their own properties, so the old ones are reset first;
        // doing it afterwards would wipe the new pose.
        mLastApplied->SetToSetupPose(skeleton);
    }
    mLastApplied = &animation;
    // The entry's time already lies in its own start..end range, so it is applied without wrapping.
    animation.Apply(skeleton, mEntry.GetAnimationTime(), false);
    return true;
}

void AnimationState::Notify(EventType type, TrackEntry* entry)
{
    if (mListener)
    {
        mListener->Callback(*this, type, entry);
    }
}

} // namespace skel
