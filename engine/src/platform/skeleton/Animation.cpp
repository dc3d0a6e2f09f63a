/*
 * Turns keyframe times and values into poses on a skeleton's bones and slots. Animation::Apply
 * folds looping time into range and hands it to its timelines in turn; each one finds the key at
 * or before that time, blends towards the following key where its curve allows, and writes the
 * result over one property of a bone or slot. Bone results are built on the setup pose in mData
 * rather than on the last frame's value, so applying the same time twice gives the same pose.
 * Before the first key a timeline falls back to the setup pose.
 */
#include "platform/skeleton/Animation.h"

#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace skel
{

namespace
{

// Index of the last time at or before t; -1 before the first.
int LastAtOrBefore(const std::vector<float>& times, float t)
{
    // Binary search, so times must be ascending. Among equal times the last key wins: for times 0,
    // 0.5, 0.5, 1 and t 0.5 the first later key is index 3, which gives 2.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<int>(it - times.begin()) - 1;
}

// Angle difference brought into -180..180, so rotations take the short way round.
float WrapDegrees(float degrees)
{
    // A difference of 350 rounds to one full turn and becomes -10; 190 becomes -170.
    return degrees - 360.0f * std::round(degrees / 360.0f);
}

} // namespace

void CurveTimeline::AddFrame(float time, const float* values, CurveType curve)
{
    mTimes.push_back(time);
    mCurves.push_back(curve);
    // Values lie flat, so frame f starts at f * mValuesPerFrame; the caller must pass that many
    // floats, and keys in ascending time order for FindFrame.
    mValues.insert(mValues.end(), values, values + mValuesPerFrame);
}

int CurveTimeline::FindFrame(float time) const
{
    return LastAtOrBefore(mTimes, time);
}

float CurveTimeline::GetPercent(int frame, float time) const
{
    const size_t i = static_cast<size_t>(frame);
    if (mCurves[i] == CurveType::Stepped)
    {
        return 0.0f;
    }
    // Reads the next key, so a linear frame must not be the last one; Sample and
    // RotateTimeline::Apply check that before calling.
    const float span = mTimes[i + 1] - mTimes[i];
    // Two keys at the same time have no span, and yielding 0 avoids a division by zero.
    return span > 0.0f ? std::clamp((time - mTimes[i]) / span, 0.0f, 1.0f) : 0.0f;
}

bool CurveTimeline::Sample(float time, float* out) const
{
    const int frame = FindFrame(time);
    if (frame < 0)
    {
        return false;
    }
    const size_t n = static_cast<size_t>(mValuesPerFrame);
    const float* from = &mValues[static_cast<size_t>(frame) * n];
    // The last key has no successor to blend with, so its values hold from there on.
    if (static_cast<size_t>(frame) + 1 == mTimes.size())
    {
        std::copy(from, from + n, out);
        return true;
    }
    const float percent = GetPercent(frame, time);
    const float* to = from + n;
    for (size_t k = 0; k < n; ++k)
    {
        out[k] = from[k] + (to[k] - from[k]) * percent;
    }
    return true;
}

void RotateTimeline::Apply(Skeleton& skeleton, float time) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    const int frame = FindFrame(time);
    if (frame < 0)
    {
        bone.mRotation = bone.mData->mRotation;
        return;
    }
    const size_t i = static_cast<size_t>(frame);
    float angle = mValues[i];
    if (i + 1 < mTimes.size())
    {
        // The difference is wrapped before blending, which Sample would not do. From 170 to -170
        // the raw difference of -340 becomes 20, so halfway the angle is 180 rather than 0.
        angle += WrapDegrees(mValues[i + 1] - mValues[i]) * GetPercent(frame, time);
    }
    bone.mRotation = bone.mData->mRotation + angle;
}

void RotateTimeline::SetToSetupPose(Skeleton& skeleton) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    bone.mRotation = bone.mData->mRotation;
}

void TranslateTimeline::Apply(Skeleton& skeleton, float time) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    float v[2];
    if (!Sample(time, v))
    {
        SetToSetupPose(skeleton);
        return;
    }
    bone.mX = bone.mData->mX + v[0];
    bone.mY = bone.mData->mY + v[1];
}

void TranslateTimeline::SetToSetupPose(Skeleton& skeleton) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    bone.mX = bone.mData->mX;
    bone.mY = bone.mData->mY;
}

void ScaleTimeline::Apply(Skeleton& skeleton, float time) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    float v[2];
    if (!Sample(time, v))
    {
        SetToSetupPose(skeleton);
        return;
    }
    // Factors multiply the setup scale, so a key of 1 leaves the bone at its setup size.
    bone.mScaleX = bone.mData->mScaleX * v[0];
    bone.mScaleY = bone.mData->mScaleY * v[1];
}

void ScaleTimeline::SetToSetupPose(Skeleton& skeleton) const
{
    Bone& bone = skeleton.mBones[static_cast<size_t>(mBone)];
    bone.mScaleX = bone.mData->mScaleX;
    bone.mScaleY = bone.mData->mScaleY;
}

void ColorTimeline::Apply(Skeleton& skeleton, float time) const
{
    float v[4];
    if (!Sample(time, v))
    {
        SetToSetupPose(skeleton);
        return;
    }
    // The keyed colour replaces the slot's colour outright; the setup colour is not mixed in.
    skeleton.mSlots[static_cast<size_t>(mSlot)].mColor = Color{v[0], v[1], v[2], v[3]};
}

void ColorTimeline::SetToSetupPose(Skeleton& skeleton) const
{
    Slot& slot = skeleton.mSlots[static_cast<size_t>(mSlot)];
    slot.mColor = slot.mData->mColor;
}

void AttachmentTimeline::AddFrame(float time, std::string attachmentName)
{
    mTimes.push_back(time);
    mNames.push_back(std::move(attachmentName));
}

namespace
{

void ShowAttachment(Skeleton& skeleton, int slotIndex, const std::string& name)
{
    Slot& slot = skeleton.mSlots[static_cast<size_t>(slotIndex)];
    if (name.empty())
    {
        slot.mAttachment = nullptr;
    }
    else if (!slot.mAttachment || slot.mAttachment->mName != name)
    {
        // Looked up only when the shown name differs, so repeated frames on one key skip the
        // search.
        slot.mAttachment = skeleton.GetAttachment(slotIndex, name);
    }
}

} // namespace

void AttachmentTimeline::Apply(Skeleton& skeleton, float time) const
{
    const int frame = LastAtOrBefore(mTimes, time);
    if (frame < 0)
    {
        SetToSetupPose(skeleton);
        return;
    }
    ShowAttachment(skeleton, mSlot, mNames[static_cast<size_t>(frame)]);
}

void AttachmentTimeline::SetToSetupPose(Skeleton& skeleton) const
{
    const Slot& slot = skeleton.mSlots[static_cast<size_t>(mSlot)];
    ShowAttachment(skeleton, mSlot, slot.mData->mAttachmentName);
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop) const
{
    if (loop && mDuration > 0.0f)
    {
        // With a duration of 2, time 5 becomes 1 and time 2 becomes 0, so the exact end shows the
        // first frame again.
        time = std::fmod(time, mDuration);
    }
    // Timelines run in list order, so when two drive the same property the later one's value
    // stays.
    for (const auto& timeline : mTimelines)
    {
        timeline->Apply(skeleton, time);
    }
}

void Animation::SetToSetupPose(Skeleton& skeleton) const
{
    for (const auto& timeline : mTimelines)
    {
        timeline->SetToSetupPose(skeleton);
    }
}

} // namespace skel
