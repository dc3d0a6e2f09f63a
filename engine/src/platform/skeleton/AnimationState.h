#pragma once

// Plays one animation at a time on a skeleton (a single track). Changing the animation cuts over at
// once: what the old animation posed and the new one does not goes back to the setup pose.

namespace skel
{

class Animation;
class AnimationState;
class Skeleton;
class SkeletonData;

// The animations a state may play; shared by every state built over the same skeleton data.
class AnimationStateData
{
public:
    explicit AnimationStateData(const SkeletonData& data) : mSkeletonData(data) {}
    const SkeletonData& GetSkeletonData() const { return mSkeletonData; }

private:
    const SkeletonData& mSkeletonData;
};

// What plays on the track. Callers may change the loop flag, the track time and the start and end
// of the part of the animation that plays.
struct TrackEntry
{
    // Where in the animation the track is: start + (track time mod (end - start)) when looping,
    // otherwise min(track time + start, end).
    float GetAnimationTime() const;

    const Animation* mAnimation = nullptr;
    bool mbLoop = false;
    float mTrackTime = 0.0f;      // seconds since the entry was set
    float mAnimationStart = 0.0f; // seconds into the animation where play begins
    float mAnimationEnd = 0.0f;   // the animation's duration when set
};

enum class EventType
{
    Start,     // an entry was set on the track
    Interrupt, // the entry is being replaced
    End,       // the entry will not be applied again
    Complete   // the entry played to its end (once per loop when looping)
};

class AnimationStateListener
{
public:
    virtual ~AnimationStateListener() = default;
    // The entry is valid only during the call.
    virtual void Callback(AnimationState& state, EventType type, TrackEntry* entry) = 0;
};

class AnimationState
{
public:
    explicit AnimationState(const AnimationStateData& data) : mData(data) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces whatever plays; the returned entry stays valid until the next SetAnimation.
    TrackEntry* SetAnimation(const Animation& animation, bool loop);
    // The entry on the track, null before the first SetAnimation.
    TrackEntry* GetCurrent() { return mbHasEntry ? &mEntry : nullptr; }

    // Advances the track time by delta seconds (may be negative).
    void Update(float delta);
    // Poses the skeleton for the current track time. Returns false when nothing plays.
    bool Apply(Skeleton& skeleton);

    // Not owned; null for none.
    void SetListener(AnimationStateListener* listener) { mListener = listener; }
    AnimationStateListener* GetListener() const { return mListener; }
    const AnimationStateData& GetData() const { return mData; }

private:
    void Notify(EventType type, TrackEntry* entry);

    const AnimationStateData& mData;
    AnimationStateListener* mListener = nullptr;
    TrackEntry mEntry;
    bool mbHasEntry = false;
    // The animation that posed the skeleton last, whose properties a change of animation resets.
    const Animation* mLastApplied = nullptr;
};

} // namespace skel
