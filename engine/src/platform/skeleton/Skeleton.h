#pragma once

// A posable instance of a skeleton: bones with local and world transforms, slots with their
// colour and current attachment, and the draw order.

#include "platform/skeleton/Color.h"

#include <string_view>
#include <vector>

namespace skel
{

class Attachment;
class Skeleton;
class SkeletonData;
class Skin;
struct BoneData;
struct SlotData;

struct Bone
{
    void SetToSetupPose();
    // World transform from the local one and the parent's world transform (parents update first).
    void UpdateWorldTransform();

    const BoneData* mData = nullptr;
    const Skeleton* mSkeleton = nullptr;
    Bone* mParent = nullptr;
    // Local transform, relative to the parent; rotation and shears in degrees.
    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mShearX = 0.0f;
    float mShearY = 0.0f;
    // World transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
    float mA = 1.0f;
    float mB = 0.0f;
    float mC = 0.0f;
    float mD = 1.0f;
    float mWorldX = 0.0f;
    float mWorldY = 0.0f;
};

struct Slot
{
    const SlotData* mData = nullptr;
    Bone* mBone = nullptr;
    Color mColor;
    const Attachment* mAttachment = nullptr;
};

class Skeleton
{
public:
    // The data must outlive the skeleton. Starts in the setup pose with no skin.
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Attachments of the named skin replace those of the old skin; with no skin before, each slot
    // takes its setup attachment from the new skin. False when there is no skin of that name.
    bool SetSkin(std::string_view name);
    void SetSkin(const Skin* skin);
    // From the current skin, else from the data's default skin; null when neither has it.
    const Attachment* GetAttachment(int slot, std::string_view name) const;

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    Bone* GetRootBone() { return mBones.empty() ? nullptr : &mBones.front(); }

    const SkeletonData& GetData() const { return mData; }
    const Skin* GetSkin() const { return mSkin; }

    std::vector<Bone> mBones;
    std::vector<Slot> mSlots;
    std::vector<Slot*> mDrawOrder;
    Color mColor;

private:
    const SkeletonData& mData;
    const Skin* mSkin = nullptr;
};

} // namespace skel
