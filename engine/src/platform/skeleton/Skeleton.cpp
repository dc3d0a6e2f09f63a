/*
 * Builds a poseable copy of shared skeleton data: the constructor mirrors its bones and slots one
 * for one, links them by pointer and applies the setup pose. Callers then change local bone
 * values, slots or the skin, and UpdateWorldTransform turns the local values into world matrices,
 * which stay stale until that call. Index i means the same bone or slot in the data, the skins and
 * here, so names are looked up in the data and answered with pointers into this instance.
 */
#include "platform/skeleton/Skeleton.h"

#include "platform/skeleton/SkeletonData.h"

#include <cmath>
#include <numbers>

namespace skel
{

namespace
{
constexpr float kDegRad = std::numbers::pi_v<float> / 180.0f;
}

void Bone::SetToSetupPose()
{
    mX = mData->mX;
    mY = mData->mY;
    mRotation = mData->mRotation;
    mScaleX = mData->mScaleX;
    mScaleY = mData->mScaleY;
    mShearX = mData->mShearX;
    mShearY = mData->mShearY;
}

// The x axis of the local matrix is the column (a, c), the y axis (b, d). A rotation of 90 with
// scale 1 and no shear gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) lands on (0, 1).
void Bone::UpdateWorldTransform()
{
    const float rotationX = (mRotation + mShearX) * kDegRad;
    const float rotationY = (mRotation + 90.0f + mShearY) * kDegRad;
    const float la = std::cos(rotationX) * mScaleX;
    const float lb = std::cos(rotationY) * mScaleY;
    const float lc = std::sin(rotationX) * mScaleX;
    const float ld = std::sin(rotationY) * mScaleY;
    if (!mParent)
    {
        mA = la;
        mB = lb;
        mC = lc;
        mD = ld;
        mWorldX = mX;
        mWorldY = mY;
        return;
    }
    // Parent matrix times local matrix. Under an unrotated parent scaled by 2 at world x 10, a
    // child at x 3 ends up at 2 * 3 + 10 = 16.
    const Bone& p = *mParent;
    mWorldX = p.mA * mX + p.mB * mY + p.mWorldX;
    mWorldY = p.mC * mX + p.mD * mY + p.mWorldY;
    mA = p.mA * la + p.mB * lc;
    mB = p.mA * lb + p.mB * ld;
    mC = p.mC * la + p.mD * lc;
    mD = p.mC * lb + p.mD * ld;
}

Skeleton::Skeleton(const SkeletonData& data) : mData(data)
{
    // Reserved up front: bones and slots point at each other by address.
    mBones.resize(data.mBones.size());
    // mBones must not grow after this loop, or mParent and the mBone of the slots would dangle.
    for (size_t i = 0; i < mBones.size(); ++i)
    {
        Bone& bone = mBones[i];
        bone.mData = &data.mBones[i];
        bone.mSkeleton = this;
        const int parent = bone.mData->mParent;
        bone.mParent = parent >= 0 ? &mBones[static_cast<size_t>(parent)] : nullptr;
    }
    mSlots.resize(data.mSlots.size());
    mDrawOrder.reserve(mSlots.size());
    for (size_t i = 0; i < mSlots.size(); ++i)
    {
        Slot& slot = mSlots[i];
        slot.mData = &data.mSlots[i];
        slot.mBone = &mBones[static_cast<size_t>(slot.mData->mBone)];
        mDrawOrder.push_back(&slot);
    }
    SetToSetupPose();
}

void Skeleton::UpdateWorldTransform()
{
    // Relies on parents standing before their children in mBones; a child handled first would use
    // its parent's previous matrix.
    for (Bone& bone : mBones)
    {
        bone.UpdateWorldTransform();
    }
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    for (Bone& bone : mBones)
    {
        bone.SetToSetupPose();
    }
}

// Also puts the draw order back to slot order. Setup attachments are looked up through the current
// skin, so the chosen skin survives a reset.
void Skeleton::SetSlotsToSetupPose()
{
    for (size_t i = 0; i < mSlots.size(); ++i)
    {
        Slot& slot = mSlots[i];
        mDrawOrder[i] = &slot;
        slot.mColor = slot.mData->mColor;
        const std::string& name = slot.mData->mAttachmentName;
        slot.mAttachment = name.empty() ? nullptr : GetAttachment(static_cast<int>(i), name);
    }
}

bool Skeleton::SetSkin(std::string_view name)
{
    const Skin* skin = mData.FindSkin(name);
    if (!skin)
    {
        return false;
    }
    SetSkin(skin);
    return true;
}

// A null skin only affects later lookups: the slots keep the attachments they have. A slot also
// keeps its attachment when the new skin has none of that name.
void Skeleton::SetSkin(const Skin* skin)
{
    if (skin == mSkin)
    {
        return;
    }
    if (skin)
    {
        for (size_t i = 0; i < mSlots.size(); ++i)
        {
            Slot& slot = mSlots[i];
            const int index = static_cast<int>(i);
            if (mSkin)
            {
                // Only what the old skin put there is swapped; other attachments stay.
                if (slot.mAttachment &&
                    mSkin->GetAttachment(index, slot.mAttachment->mName) == slot.mAttachment)
                {
                    if (const Attachment* replacement = skin->GetAttachment(index, slot.mAttachment->mName))
                    {
                        slot.mAttachment = replacement;
                    }
                }
            }
            else if (!slot.mData->mAttachmentName.empty())
            {
                if (const Attachment* attachment = skin->GetAttachment(index, slot.mData->mAttachmentName))
                {
                    slot.mAttachment = attachment;
                }
            }
        }
    }
    mSkin = skin;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const
{
    if (mSkin)
    {
        if (const Attachment* attachment = mSkin->GetAttachment(slot, name))
        {
            return attachment;
        }
    }
    return mData.mDefaultSkin ? mData.mDefaultSkin->GetAttachment(slot, name) : nullptr;
}

Bone* Skeleton::FindBone(std::string_view name)
{
    const int index = mData.FindBone(name);
    return index < 0 ? nullptr : &mBones[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name)
{
    const int index = mData.FindSlot(name);
    return index < 0 ? nullptr : &mSlots[static_cast<size_t>(index)];
}

} // namespace skel
