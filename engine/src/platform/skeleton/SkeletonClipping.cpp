/*
 * Clips triangles to the outline of a clipping attachment. ClipStart fetches the outline in world
 * space, makes it counter-clockwise and stores it as one or more pieces; ClipTriangles then cuts
 * each triangle against each piece, interpolates uvs for the new corners and collects an indexed
 * triangle list. That list lasts until the next ClipTriangles or ClipEnd. With no pieces stored
 * the result is empty, so callers need IsClipping to tell "no clip" from "all cut away".
 */
#include "platform/skeleton/SkeletonClipping.h"

#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"

#include <utility>

namespace skel
{

namespace
{

// Positive when p lies left of the line from a to b, negative on its right, zero on the line. For
// a = (0, 0), b = (1, 0) and p = (0, 1) it is 1.
float Cross(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Shoelace formula over x, y pairs: positive for a counter-clockwise outline. The square (0, 0),
// (1, 0), (1, 1), (0, 1) sums to 2 and gives an area of 1.
float SignedArea(const std::vector<float>& p)
{
    float area = 0.0f;
    const size_t n = p.size();
    for (size_t i = 0; i < n; i += 2)
    {
        const size_t j = (i + 2) % n;
        area += p[i] * p[j + 1] - p[j] * p[i + 1];
    }
    return area / 2.0f;
}

// Expects counter-clockwise order, where a right turn is a dent. Three points in a line give 0 and
// are accepted.
bool IsConvex(const std::vector<float>& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; i += 2)
    {
        const size_t j = (i + 2) % n, k = (i + 4) % n;
        if (Cross(p[i], p[i + 1], p[j], p[j + 1], p[k], p[k + 1]) < 0.0f)
        {
            return false;
        }
    }
    return true;
}

} // namespace

void SkeletonClipping::ClipStart(const Slot& slot, const ClippingAttachment& clip)
{
    if (mClip)
    {
        return;
    }
    // Set before the size check below, so an outline without area still counts as an active clip
    // and hides everything.
    mClip = &clip;
    mWorld.resize(static_cast<size_t>(clip.mWorldVerticesLength));
    clip.ComputeWorldVertices(slot, mWorld.data());
    mPolygonCount = 0;
    if (mWorld.size() < 6)
    {
        return; // no area: everything is cut away
    }
    if (SignedArea(mWorld) < 0.0f)
    {
        // Reverses the point order while keeping each x before its y. The left-of-edge tests in
        // IsConvex, the ear search and Clip depend on counter-clockwise order.
        for (size_t i = 0, j = mWorld.size() - 2; i < j; i += 2, j -= 2)
        {
            std::swap(mWorld[i], mWorld[j]);
            std::swap(mWorld[i + 1], mWorld[j + 1]);
        }
    }

    auto addPiece = [&](const float* points, size_t floats)
    {
        if (mPolygons.size() <= mPolygonCount)
        {
            mPolygons.emplace_back();
        }
        // Overwrites a piece left from an earlier clip where there is one, which keeps its memory
        // in use. Entries from mPolygonCount on are stale.
        mPolygons[mPolygonCount++].assign(points, points + floats);
    };
    if (IsConvex(mWorld))
    {
        addPiece(mWorld.data(), mWorld.size());
        return;
    }

    // Ear clipping: cut off convex corners that hold no other point until a triangle is left.
    const int count = static_cast<int>(mWorld.size() / 2);
    // The ear search removes entries from this list of point numbers and leaves mWorld untouched.
    // An outline of n points that splits fully gives n - 2 triangles.
    mEarIndices.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        mEarIndices[static_cast<size_t>(i)] = i;
    }
    auto x = [&](int i) { return mWorld[static_cast<size_t>(2 * i)]; };
    auto y = [&](int i) { return mWorld[static_cast<size_t>(2 * i + 1)]; };
    while (mEarIndices.size() > 3)
    {
        const size_t n = mEarIndices.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i)
        {
            // Neighbours wrap around: with 5 points left and i = 0, the corner is made of entries
            // 4, 0 and 1.
            const int a = mEarIndices[(i + n - 1) % n], b = mEarIndices[i], c = mEarIndices[(i + 1) % n];
            // A dent or a flat corner cannot be an ear.
            if (Cross(x(a), y(a), x(b), y(b), x(c), y(c)) <= 0.0f)
            {
                continue;
            }
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k)
            {
                const int p = mEarIndices[k];
                if (p == a || p == b || p == c)
                {
                    continue;
                }
                // A point on the border of the corner triangle counts as inside and blocks the
                // cut.
                empty = !(Cross(x(a), y(a), x(b), y(b), x(p), y(p)) >= 0.0f &&
                          Cross(x(b), y(b), x(c), y(c), x(p), y(p)) >= 0.0f &&
                          Cross(x(c), y(c), x(a), y(a), x(p), y(p)) >= 0.0f);
            }
            if (empty)
            {
                const float ear[6] = {x(a), y(a), x(b), y(b), x(c), y(c)};
                addPiece(ear, 6);
                mEarIndices.erase(mEarIndices.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
            }
        }
        if (!cut)
        {
            break; // self-intersecting outline: no ear left, the rest cannot be split
        }
    }
    if (mEarIndices.size() == 3)
    {
        const int a = mEarIndices[0], b = mEarIndices[1], c = mEarIndices[2];
        const float last[6] = {x(a), y(a), x(b), y(b), x(c), y(c)};
        addPiece(last, 6);
    }
}

// A clip whose mEndSlot is null is not matched by a skeleton's slot, so it has to be ended with
// the overload that takes no slot.
void SkeletonClipping::ClipEnd(const Slot& slot)
{
    if (mClip && mClip->mEndSlot == slot.mData)
    {
        ClipEnd();
    }
}

void SkeletonClipping::ClipEnd()
{
    mClip = nullptr;
    mPolygonCount = 0;
    mClippedVertices.clear();
    mClippedUVs.clear();
    mClippedTriangles.clear();
}

// Sutherland-Hodgman clipping: each edge of the polygon trims what the previous edges left in
// mOutput. Both the triangle and the polygon must be counter-clockwise; points exactly on an edge
// are kept.
bool SkeletonClipping::Clip(const float* triangle, const std::vector<float>& polygon)
{
    mOutput.assign(triangle, triangle + 6);
    const size_t n = polygon.size();
    for (size_t e = 0; e < n && mOutput.size() >= 6; e += 2)
    {
        const float ax = polygon[e], ay = polygon[e + 1];
        const float bx = polygon[(e + 2) % n], by = polygon[(e + 3) % n];
        mScratch.clear();
        const size_t m = mOutput.size();
        for (size_t i = 0; i < m; i += 2)
        {
            const float px = mOutput[i], py = mOutput[i + 1];
            const float qx = mOutput[(i + 2) % m], qy = mOutput[(i + 3) % m];
            const float sp = Cross(ax, ay, bx, by, px, py);
            const float sq = Cross(ax, ay, bx, by, qx, qy);
            if (sp >= 0.0f)
            {
                mScratch.push_back(px);
                mScratch.push_back(py);
            }
            if ((sp >= 0.0f) != (sq >= 0.0f))
            {
                // The signs differ here, so the divisor is not zero. With sp = 3 and sq = -1, t is
                // 0.75 and the crossing lies three quarters of the way from p to q.
                const float t = sp / (sp - sq);
                mScratch.push_back(px + (qx - px) * t);
                mScratch.push_back(py + (qy - py) * t);
            }
        }
        // The trimmed shape becomes the input of the next edge, and the old one is the buffer
        // cleared there.
        std::swap(mOutput, mScratch);
    }
    return mOutput.size() >= 6;
}

void SkeletonClipping::ClipTriangles(const float* vertices, const unsigned short* triangles,
                                     size_t triangleIndexCount, const float* uvs, int stride)
{
    // The inputs must not point into these arrays, since they are emptied before anything is read.
    mClippedVertices.clear();
    mClippedUVs.clear();
    mClippedTriangles.clear();
    const size_t s = static_cast<size_t>(stride);
    for (size_t t = 0; t + 2 < triangleIndexCount; t += 3)
    {
        const size_t i0 = triangles[t] * s, i1 = triangles[t + 1] * s, i2 = triangles[t + 2] * s;
        const float triangle[6] = {vertices[i0],     vertices[i0 + 1], vertices[i1],
                                   vertices[i1 + 1], vertices[i2],     vertices[i2 + 1]};
        const float x0 = triangle[0], y0 = triangle[1], x1 = triangle[2], y1 = triangle[3];
        const float x2 = triangle[4], y2 = triangle[5];
        // Twice the signed area, and the divisor of the weights computed below.
        const float d = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
        if (d == 0.0f)
        {
            continue; // no area, nothing to draw
        }
        // Clip works on counter-clockwise input; a clockwise triangle is clipped with its order reversed
        // and the output turned back, so the winding the caller gave is kept.
        float ordered[6] = {x0, y0, x1, y1, x2, y2};
        const bool clockwise = Cross(x0, y0, x1, y1, x2, y2) < 0.0f;
        if (clockwise)
        {
            std::swap(ordered[2], ordered[4]);
            std::swap(ordered[3], ordered[5]);
        }
        for (size_t p = 0; p < mPolygonCount; ++p)
        {
            if (!Clip(ordered, mPolygons[p]))
            {
                continue;
            }
            const size_t points = mOutput.size() / 2;
            const size_t base = mClippedVertices.size() / 2;
            if (base + points > 65536)
            {
                return; // indices are 16 bit
            }
            for (size_t k = 0; k < points; ++k)
            {
                // Turns the order back but keeps the first point: for 4 points the sequence is 0,
                // 3, 2, 1.
                const size_t j = clockwise ? (points - k) % points : k;
                const float px = mOutput[2 * j], py = mOutput[2 * j + 1];
                // Weights of the three original corners, in the caller's order to match i0, i1 and
                // i2. For the triangle (0, 0), (4, 0), (0, 4) and the point (1, 1), d is 16 and
                // the weights are 0.5, 0.25 and 0.25.
                const float a = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / d;
                const float b = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / d;
                const float c = 1.0f - a - b;
                mClippedVertices.push_back(px);
                mClippedVertices.push_back(py);
                mClippedUVs.push_back(uvs[i0] * a + uvs[i1] * b + uvs[i2] * c);
                mClippedUVs.push_back(uvs[i0 + 1] * a + uvs[i1 + 1] * b + uvs[i2 + 1] * c);
            }
            // A triangle cut by straight edges stays convex, so a fan from its first point covers
            // it: 5 points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
            for (size_t k = 1; k + 1 < points; ++k)
            {
                mClippedTriangles.push_back(static_cast<unsigned short>(base));
                mClippedTriangles.push_back(static_cast<unsigned short>(base + k));
                mClippedTriangles.push_back(static_cast<unsigned short>(base + k + 1));
            }
        }
    }
}

} // namespace skel
