/*
 * Clips a 10 by 10 square against polygons and compares the area, winding and uvs of the result
 * with values worked out by hand. Start turns a list of numbers into a clip attachment and begins
 * clipping, ClipSquare feeds in the square, and ClippedArea sums up the triangles that come out.
 * The bone's world transform has to be current before Start, because the polygon is placed by the
 * bone.
 */
#include "platform/skeleton/SkeletonClipping.h"

#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skel;

namespace
{

// One bone at the origin and two slots: the clip's own slot and its end slot.
class SkeletonClippingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mData.mBones.emplace_back().mName = "root";
        // Sized once and before anything points into it: Start keeps the address of slot 1, which
        // a later resize could invalidate.
        mData.mSlots.resize(2);
        // Gives the end slot an index of its own, so that it differs from slot 0.
        mData.mSlots[1].mIndex = 1;
        mSkeleton = std::make_unique<Skeleton>(mData);
        mSkeleton->UpdateWorldTransform();
    }

    void Start(std::vector<float> polygon)
    {
        mClip.mVertices = std::move(polygon);
        // Counts numbers, not points: a triangle gives 6.
        mClip.mWorldVerticesLength = static_cast<int>(mClip.mVertices.size());
        mClip.mEndSlot = &mData.mSlots[1];
        mClipper.ClipStart(mSkeleton->mSlots[0], mClip);
    }

    // Clips the square (0,0)-(10,10), as a region is drawn, with uvs equal to position / 10.
    void ClipSquare()
    {
        const float square[8] = {0, 0, 0, 10, 10, 10, 10, 0};
        const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        // Two triangles sharing the diagonal from corner 0 to corner 2. The 6 passed below is the
        // number of indices.
        const unsigned short quad[6] = {0, 1, 2, 0, 2, 3};
        mClipper.ClipTriangles(square, quad, 6, uvs);
    }

    // Signed area of the clipped triangle list; positive for counter-clockwise triangles.
    float ClippedArea() const
    {
        const auto& v = mClipper.GetClippedVertices();
        const auto& t = mClipper.GetClippedTriangles();
        float area = 0;
        // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
        // wrapping round; the area is then 0.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
        {
            const float* a = &v[2 * t[i]];
            const float* b = &v[2 * t[i + 1]];
            const float* c = &v[2 * t[i + 2]];
            // Half the cross product of two edges. The square's first triangle (0,0), (0,10),
            // (10,10) gives (0 * 10 - 10 * 10) / 2 = -50.
            area += ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
        }
        return area;
    }

    SkeletonData mData;
    std::unique_ptr<Skeleton> mSkeleton;
    ClippingAttachment mClip{"clip"};
    SkeletonClipping mClipper;
};

} // namespace

TEST_F(SkeletonClippingTest, SquareClippedByTriangles)
{
    struct Case
    {
        const char* name;
        std::vector<float> polygon;
        float area; // of the square's part inside the polygon
    };
    // The first two cases share one triangle with opposite outlines, so the result must not depend
    // on the polygon's winding. The band covers the square from y = 5 up, 10 * 5 = 50. The L
    // leaves out a 5 by 5 corner, 100 - 25 = 75, where its convex hull would give more.
    const Case cases[] = {
        {"lower left half", {0, 0, 10, 0, 0, 10}, 50},
        {"same, clockwise outline", {0, 0, 0, 10, 10, 0}, 50},
        {"upper band", {-10, 5, 20, 5, 5, 20}, 50},
        {"around the square", {-100, -100, 100, -100, 0, 100}, 100},
        {"beside the square", {20, 20, 30, 20, 20, 30}, 0},
        {"concave L", {0, 0, 10, 0, 10, 5, 5, 5, 5, 10, 0, 10}, 75},
    };
    for (const Case& c : cases)
    {
        // Ends the clip of the previous case before the next one starts; on the first pass none is
        // active.
        mClipper.ClipEnd();
        Start(c.polygon);
        ASSERT_TRUE(mClipper.IsClipping()) << c.name;
        ClipSquare();
        // The quad is wound clockwise; clipping keeps that winding.
        EXPECT_NEAR(-ClippedArea(), c.area, 1e-3f) << c.name;
        const auto& v = mClipper.GetClippedVertices();
        const auto& uv = mClipper.GetClippedUVs();
        ASSERT_EQ(v.size(), uv.size()) << c.name;
        for (size_t i = 0; i < v.size(); ++i)
        {
            // Uv is position / 10 at the input corners, and interpolation keeps that true at the
            // points where edges are cut.
            EXPECT_NEAR(uv[i], v[i] / 10.0f, 1e-5f) << c.name;
            EXPECT_GE(v[i], -1e-4f) << c.name;
            EXPECT_LE(v[i], 10.0f + 1e-4f) << c.name;
        }
        for (unsigned short index : mClipper.GetClippedTriangles())
        {
            // Two numbers make one vertex, hence the division by 2.
            EXPECT_LT(index, v.size() / 2) << c.name;
        }
    }
}

TEST_F(SkeletonClippingTest, ClipEndsAtItsEndSlotAndFollowsTheBone)
{
    mSkeleton->mBones[0].mX = 5; // moves the clip polygon, not the square
    mSkeleton->UpdateWorldTransform();
    // The polygon is the square itself, moved by the bone to x 5 to 15. It overlaps the square
    // from x = 5 to 10, an area of 50.
    Start({0, 0, 10, 0, 10, 10, 0, 10});
    ClipSquare();
    EXPECT_NEAR(-ClippedArea(), 50, 1e-3f);

    // Slot 0 is not the clip's end slot, so clipping goes on; only slot 1 ends it and empties the
    // output.
    mClipper.ClipEnd(mSkeleton->mSlots[0]);
    EXPECT_TRUE(mClipper.IsClipping());
    mClipper.ClipEnd(mSkeleton->mSlots[1]);
    EXPECT_FALSE(mClipper.IsClipping());
    EXPECT_TRUE(mClipper.GetClippedVertices().empty());
}
