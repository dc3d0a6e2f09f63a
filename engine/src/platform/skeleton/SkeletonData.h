#pragma once

// The shared, read-only description of a skeleton as read from its JSON file: bones, slots, skins
// and animations. Skeleton instances are built over it.

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skel
{

struct BoneData
{
    std::string mName;
    int mParent = -1; // index of a bone that comes earlier, -1 for the root
    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f; // degrees
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mShearX = 0.0f;
    float mShearY = 0.0f;
};

struct SlotData
{
    std::string mName;
    int mIndex = 0;
    int mBone = 0;
    Color mColor;
    std::string mAttachmentName; // empty: no attachment in the setup pose
};

// Attachments by slot and name.
class Skin
{
public:
    Skin(std::string name, size_t slotCount) : mName(std::move(name)), mBySlot(slotCount) {}

    // Replaces an attachment of the same slot and name.
    void SetAttachment(int slot, std::unique_ptr<Attachment> attachment);
    const Attachment* GetAttachment(int slot, std::string_view name) const;

    const std::string mName;

private:
    std::vector<std::vector<std::unique_ptr<Attachment>>> mBySlot;
};

class SkeletonData
{
public:
    const Animation* FindAnimation(std::string_view name) const;
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;

    std::vector<BoneData> mBones;
    std::vector<SlotData> mSlots;
    std::vector<std::unique_ptr<Skin>> mSkins; // in file order
    const Skin* mDefaultSkin = nullptr;        // the skin named "default", if any
    std::vector<Animation> mAnimations;        // in file order
};

} // namespace skel
