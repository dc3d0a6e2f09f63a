#pragma once

// Cuts triangles against the polygon of a clipping attachment while the slots between the clip's
// own slot and its end slot are drawn. Concave polygons are split into triangles first.
// The buffers grow to the largest use and are then reused, so clipping does not allocate per frame.

#include <vector>

namespace skel
{

class ClippingAttachment;
struct Slot;

class SkeletonClipping
{
public:
    // Starts clipping with the attachment's polygon in world space; ignored while a clip is active.
    void ClipStart(const Slot& slot, const ClippingAttachment& clip);
    // Ends the clip when slot is its end slot.
    void ClipEnd(const Slot& slot);
    void ClipEnd();
    bool IsClipping() const { return mClip != nullptr; }

    // Clips a triangle list (positions and uvs as x, y pairs, stride floats apart in both arrays,
    // indexed by triangles) against the polygon. The result is a new triangle list in the arrays below.
    void ClipTriangles(const float* vertices, const unsigned short* triangles, size_t triangleIndexCount,
                       const float* uvs, int stride = 2);

    const std::vector<float>& GetClippedVertices() const { return mClippedVertices; }
    const std::vector<float>& GetClippedUVs() const { return mClippedUVs; }
    const std::vector<unsigned short>& GetClippedTriangles() const { return mClippedTriangles; }

private:
    // Cuts the triangle against one convex piece into mOutput; false when nothing is left.
    bool Clip(const float* triangle, const std::vector<float>& polygon);

    const ClippingAttachment* mClip = nullptr;
    std::vector<float> mWorld;
    std::vector<std::vector<float>> mPolygons; // counter-clockwise convex pieces; the first mPolygonCount
    size_t mPolygonCount = 0;
    std::vector<int> mEarIndices;
    std::vector<float> mOutput;
    std::vector<float> mScratch;
    std::vector<float> mClippedVertices;
    std::vector<float> mClippedUVs;
    std::vector<unsigned short> mClippedTriangles;
};

} // namespace skel
