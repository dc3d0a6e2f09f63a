/*
 * Places attachments in world space and maps their texture coordinates onto an atlas page. A quad
 * is prepared in two stages: SetRegion and UpdateOffset bake size, trim, scale and rotation into
 * bone-space corners, and ComputeWorldVertices then needs just the bone's world transform per
 * frame. Meshes and clipping polygons share one vertex routine, bound to a single bone or blended
 * over several. Regions are kept by pointer, so the atlas must outlive the attachments using it.
 */
#include "platform/skeleton/Attachment.h"

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace skel
{

void RegionAttachment::SetRegion(const AtlasRegion& region)
{
    mRegion = &region;
    const float u = region.mU, v = region.mV, u2 = region.mU2, v2 = region.mV2;
    // v runs down the page; a rotated region has the image's top edge along the rectangle's left side.
    const float rotated[8] = {u2, v2, u, v2, u, v, u2, v};
    // Pairs follow the corner order of UpdateOffset, starting bottom left; as v grows downwards,
    // the bottom corners take v2.
    const float upright[8] = {u, v2, u, v, u2, v, u2, v2};
    const float* uvs = region.mbRotate ? rotated : upright;
    for (int i = 0; i < 8; ++i)
    {
        mUVs[i] = uvs[i];
    }
    UpdateOffset();
}

void RegionAttachment::UpdateOffset()
{
    float packedWidth = mWidth, packedHeight = mHeight, originalWidth = mWidth, originalHeight = mHeight;
    float offsetX = 0.0f, offsetY = 0.0f;
    if (mRegion)
    {
        packedWidth = static_cast<float>(mRegion->mWidth);
        packedHeight = static_cast<float>(mRegion->mHeight);
        originalWidth = static_cast<float>(mRegion->mOriginalWidth);
        originalHeight = static_cast<float>(mRegion->mOriginalHeight);
        offsetX = mRegion->mOffsetX;
        offsetY = mRegion->mOffsetY;
    }
    // The quad covers only the packed part of the original image, placed where the packer cut it.
    const float regionScaleX = originalWidth > 0.0f ? mWidth / originalWidth * mScaleX : 0.0f;
    const float regionScaleY = originalHeight > 0.0f ? mHeight / originalHeight * mScaleY : 0.0f;
    // With width 100, scale 1, original width 200, packed width 160 and offset 20, a pixel
    // measures 0.5, so x1 is -50 + 10 = -40 and x2 is -40 + 80 = 40.
    const float x1 = -mWidth / 2.0f * mScaleX + offsetX * regionScaleX;
    const float y1 = -mHeight / 2.0f * mScaleY + offsetY * regionScaleY;
    const float x2 = x1 + packedWidth * regionScaleX;
    const float y2 = y1 + packedHeight * regionScaleY;
    const float radians = mRotation * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(radians), sin = std::sin(radians);
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
    for (int i = 0; i < 8; i += 2)
    {
        // Rotation comes before the shift by mX and mY, so the quad turns about its own centre.
        mOffset[i] = corners[i] * cos - corners[i + 1] * sin + mX;
        mOffset[i + 1] = corners[i] * sin + corners[i + 1] * cos + mY;
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out, int stride) const
{
    for (int i = 0; i < 8; i += 2, out += stride)
    {
        const float x = mOffset[i], y = mOffset[i + 1];
        out[0] = x * bone.mA + y * bone.mB + bone.mWorldX;
        out[1] = x * bone.mC + y * bone.mD + bone.mWorldY;
    }
}

void VertexAttachment::ComputeWorldVertices(const Slot& slot, float* out, int stride) const
{
    // The length counts floats, two for each point.
    const int count = mWorldVerticesLength / 2;
    if (mBones.empty())
    {
        const Bone& bone = *slot.mBone;
        for (int i = 0; i < count; ++i, out += stride)
        {
            const float x = mVertices[2 * i], y = mVertices[2 * i + 1];
            out[0] = x * bone.mA + y * bone.mB + bone.mWorldX;
            out[1] = x * bone.mC + y * bone.mD + bone.mWorldY;
        }
        return;
    }
    const std::vector<Bone>& bones = slot.mBone->mSkeleton->mBones;
    size_t b = 0; // into mBones
    size_t v = 0; // into mVertices
    for (int i = 0; i < count; ++i, out += stride)
    {
        float wx = 0.0f, wy = 0.0f;
        // For mBones 2, 0, 3, 1, 5 the first vertex blends bones 0 and 3 and the second follows
        // bone 5, using nine floats of mVertices. Both cursors run on across vertices, so one
        // wrong count would shift all that follow.
        const int n = mBones[b++];
        for (int k = 0; k < n; ++k, v += 3)
        {
            const Bone& bone = bones[static_cast<size_t>(mBones[b++])];
            const float x = mVertices[v], y = mVertices[v + 1], weight = mVertices[v + 2];
            // Weights are not normalised here; they must add up to 1 for a vertex to keep its
            // place.
            wx += (x * bone.mA + y * bone.mB + bone.mWorldX) * weight;
            wy += (x * bone.mC + y * bone.mD + bone.mWorldY) * weight;
        }
        out[0] = wx;
        out[1] = wy;
    }
}

void MeshAttachment::SetRegion(const AtlasRegion& region)
{
    mRegion = &region;
    const float pw = static_cast<float>(region.mPage->mWidth);
    const float ph = static_cast<float>(region.mPage->mHeight);
    const float w = static_cast<float>(region.mWidth), h = static_cast<float>(region.mHeight);
    const float ow = static_cast<float>(region.mOriginalWidth),
                oh = static_cast<float>(region.mOriginalHeight);
    const float ox = region.mOffsetX, oy = region.mOffsetY;
    mUVs.resize(mRegionUVs.size());
    // The mesh's coordinates span the original image; the page holds only its packed part.
    if (region.mbRotate)
    {
        // Steps back from the packed corner to where the untrimmed image would begin. Turned, the
        // image's height runs along the page's u, and its right edge lies at the smallest v.
        const float u = region.mU - (oh - oy - h) / pw;
        const float v = region.mV - (ow - ox - w) / ph;
        const float width = oh / pw, height = ow / ph;
        for (size_t i = 0; i + 1 < mRegionUVs.size(); i += 2)
        {
            mUVs[i] = u + mRegionUVs[i + 1] * width;
            // Mesh u is reversed because the image's left edge lies at the larger page v, matching
            // the rotated quad.
            mUVs[i + 1] = v + (1.0f - mRegionUVs[i]) * height;
        }
        return;
    }
    const float u = region.mU - ox / pw;
    // The offset counts from the bottom, so the strip cut from the top is oh - oy - h. With 100,
    // 10 and 70 that is 20 pixels; on a page 200 high a region at y 50 starts at 0.25 - 0.1 =
    // 0.15.
    const float v = region.mV - (oh - oy - h) / ph;
    const float width = ow / pw, height = oh / ph;
    for (size_t i = 0; i + 1 < mRegionUVs.size(); i += 2)
    {
        mUVs[i] = u + mRegionUVs[i] * width;
        mUVs[i + 1] = v + mRegionUVs[i + 1] * height;
    }
}

} // namespace skel
