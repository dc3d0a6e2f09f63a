/*
 * Name lookups over the skeleton description and the per-slot attachment storage of skins. All of
 * them are linear searches that return the first match, with null or -1 for a miss.
 */
#include "platform/skeleton/SkeletonData.h"

namespace skel
{

// Takes ownership. Replacing destroys the old attachment, so pointers handed out for it earlier
// become invalid. A slot outside the range, negative ones included, makes at() throw
// std::out_of_range.
void Skin::SetAttachment(int slot, std::unique_ptr<Attachment> attachment)
{
    auto& list = mBySlot.at(static_cast<size_t>(slot));
    for (auto& existing : list)
    {
        if (existing->mName == attachment->mName)
        {
            existing = std::move(attachment);
            return;
        }
    }
    list.push_back(std::move(attachment));
}

const Attachment* Skin::GetAttachment(int slot, std::string_view name) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= mBySlot.size())
    {
        return nullptr;
    }
    for (const auto& attachment : mBySlot[static_cast<size_t>(slot)])
    {
        if (attachment->mName == name)
        {
            return attachment.get();
        }
    }
    return nullptr;
}

// The result points into mAnimations and is valid only until that vector changes.
const Animation* SkeletonData::FindAnimation(std::string_view name) const
{
    for (const Animation& animation : mAnimations)
    {
        if (animation.mName == name)
        {
            return &animation;
        }
    }
    return nullptr;
}

// The index is also the position of the matching bone in a Skeleton built from this data.
int SkeletonData::FindBone(std::string_view name) const
{
    for (size_t i = 0; i < mBones.size(); ++i)
    {
        if (mBones[i].mName == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const
{
    for (size_t i = 0; i < mSlots.size(); ++i)
    {
        if (mSlots[i].mName == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const
{
    for (const auto& skin : mSkins)
    {
        if (skin->mName == name)
        {
            return skin.get();
        }
    }
    return nullptr;
}

} // namespace skel
