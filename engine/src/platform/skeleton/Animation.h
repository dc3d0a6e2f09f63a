#pragma once

// Animations as lists of timelines. A timeline holds keyframes for one property of one bone or slot
// and poses it for a given time; between two keys it interpolates linearly or holds the first (stepped).

#include <memory>
#include <string>
#include <vector>

namespace skel
{

class Skeleton;

enum class CurveType : unsigned char
{
    Linear,
    Stepped
};

class Timeline
{
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at time, in seconds from the animation's start. Before the first key the
    // property is in its setup pose.
    virtual void Apply(Skeleton& skeleton, float time) const = 0;
    // Puts the animated property back in its setup pose.
    virtual void SetToSetupPose(Skeleton& skeleton) const = 0;
    // Time of the last key.
    virtual float GetDuration() const = 0;
};

// Keys of a fixed number of values each, with the curve that leads from a key to the next one.
class CurveTimeline : public Timeline
{
public:
    explicit CurveTimeline(int valuesPerFrame) : mValuesPerFrame(valuesPerFrame) {}

    void AddFrame(float time, const float* values, CurveType curve);
    float GetDuration() const override { return mTimes.empty() ? 0.0f : mTimes.back(); }
    size_t GetFrameCount() const { return mTimes.size(); }

protected:
    // Index of the last key at or before time; -1 before the first key (or with no keys).
    int FindFrame(float time) const;
    // How far time lies between key frame and the next one, shaped by the key's curve.
    float GetPercent(int frame, float time) const;
    // The values at time, interpolated component by component; false before the first key.
    bool Sample(float time, float* out) const;

    std::vector<float> mTimes;
    std::vector<CurveType> mCurves;
    std::vector<float> mValues;
    const int mValuesPerFrame;
};

class RotateTimeline : public CurveTimeline
{
public:
    explicit RotateTimeline(int bone) : CurveTimeline(1), mBone(bone) {}
    void Apply(Skeleton& skeleton, float time) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;

    const int mBone;
};

class TranslateTimeline : public CurveTimeline
{
public:
    explicit TranslateTimeline(int bone) : CurveTimeline(2), mBone(bone) {}
    void Apply(Skeleton& skeleton, float time) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;

    const int mBone;
};

// Keys are factors on the setup scale.
class ScaleTimeline : public CurveTimeline
{
public:
    explicit ScaleTimeline(int bone) : CurveTimeline(2), mBone(bone) {}
    void Apply(Skeleton& skeleton, float time) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;

    const int mBone;
};

class ColorTimeline : public CurveTimeline
{
public:
    explicit ColorTimeline(int slot) : CurveTimeline(4), mSlot(slot) {}
    void Apply(Skeleton& skeleton, float time) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;

    const int mSlot;
};

// Switches the slot's attachment by name; an empty name shows nothing.
class AttachmentTimeline : public Timeline
{
public:
    explicit AttachmentTimeline(int slot) : mSlot(slot) {}

    void AddFrame(float time, std::string attachmentName);
    void Apply(Skeleton& skeleton, float time) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    float GetDuration() const override { return mTimes.empty() ? 0.0f : mTimes.back(); }

    const int mSlot;

private:
    std::vector<float> mTimes;
    std::vector<std::string> mNames;
};

class Animation
{
public:
    // Poses every animated property at time; a looping animation wraps time into its duration.
    void Apply(Skeleton& skeleton, float time, bool loop) const;
    void SetToSetupPose(Skeleton& skeleton) const;

    std::string mName;
    float mDuration = 0.0f;
    std::vector<std::unique_ptr<Timeline>> mTimelines;
};

} // namespace skel
