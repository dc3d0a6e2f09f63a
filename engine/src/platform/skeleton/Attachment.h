#pragma once

// What a slot can show: a textured quad (region), a textured triangle mesh, or a clipping polygon
// that cuts the slots drawn after it. World vertices are computed into arrays the caller owns.

#include "platform/skeleton/Color.h"

#include <string>
#include <vector>

namespace skel
{

struct AtlasRegion;
struct Bone;
struct Slot;
struct SlotData;

enum class AttachmentType
{
    Region,
    Mesh,
    Clipping
};

class Attachment
{
public:
    Attachment(AttachmentType type, std::string name) : mType(type), mName(std::move(name)) {}
    virtual ~Attachment() = default;

    const AttachmentType mType;
    const std::string mName;
};

// Corners in the order bottom left, upper left, upper right, bottom right; as triangles 0 1 2, 0 2 3.
class RegionAttachment : public Attachment
{
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    // Takes the region's texture coordinates and recomputes the corners; call after the fields change.
    void SetRegion(const AtlasRegion& region);
    void UpdateOffset();
    // Writes the four corners as x, y pairs, stride floats apart, starting at out[0].
    void ComputeWorldVertices(const Bone& bone, float* out, int stride = 2) const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f; // degrees
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    Color mColor;
    const AtlasRegion* mRegion = nullptr;
    float mOffset[8] = {};
    float mUVs[8] = {};
};

// Vertices either all bound to the slot's bone (mBones empty, mVertices holds x, y pairs) or
// weighted: mBones holds per vertex a count followed by that many bone indices, and mVertices
// holds x, y, weight for each of those bones.
class VertexAttachment : public Attachment
{
public:
    using Attachment::Attachment;

    // Writes mWorldVerticesLength / 2 points as x, y pairs, stride floats apart.
    void ComputeWorldVertices(const Slot& slot, float* out, int stride = 2) const;

    std::vector<int> mBones;
    std::vector<float> mVertices;
    int mWorldVerticesLength = 0;
};

class MeshAttachment : public VertexAttachment
{
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(AttachmentType::Mesh, std::move(name)) {}

    // Maps mRegionUVs (0..1 over the original image) into the atlas page.
    void SetRegion(const AtlasRegion& region);

    std::vector<float> mRegionUVs;
    std::vector<float> mUVs;
    std::vector<unsigned short> mTriangles;
    Color mColor;
    const AtlasRegion* mRegion = nullptr;
};

class ClippingAttachment : public VertexAttachment
{
public:
    explicit ClippingAttachment(std::string name)
        : VertexAttachment(AttachmentType::Clipping, std::move(name))
    {
    }

    // Clipping stops after this slot has been drawn; null clips to the end of the draw order.
    const SlotData* mEndSlot = nullptr;
};

} // namespace skel
