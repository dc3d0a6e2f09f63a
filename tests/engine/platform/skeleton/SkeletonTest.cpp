/*
 * Checks the pose arithmetic of a skeleton against numbers worked out by hand. A test builds a
 * Skeleton on data read once in SetUp, may overwrite local bone values, and calls
 * UpdateWorldTransform before it reads world values, because those are results of that call. The
 * matrix a, b, c, d takes a local point (x, y) to (a*x + b*y, c*x + d*y), so a and c hold the
 * bone's own x axis.
 */
#include "SkeletonFixture.h"

#include "platform/skeleton/Skeleton.h"

#include <cmath>

using namespace skel;

namespace
{

struct Local
{
    float x, y, rotation, scaleX, scaleY;
};

struct WorldCase
{
    const char* name;
    Local parent;
    Local child;
    float worldX, worldY, a, b, c, d;
};

// Must stay above kWorldCases: values in one file that are computed at start-up are set in order
// of definition, and the mirrored row reads this one.
const float kCos30 = std::sqrt(3.0f) / 2.0f;

// In the fourth row the parent matrix is 0, -1, 2, 0, so the child offset (1, 0) lands at (0, 2).
// Multiplied by the child's own quarter turn 0, -1, 1, 0 it gives -1, 0, 0, -2.
const WorldCase kWorldCases[] = {
    {"translation adds", {10, 20, 0, 1, 1}, {5, 0, 0, 1, 1}, 15, 20, 1, 0, 0, 1},
    {"parent rotation turns the offset", {0, 0, 90, 1, 1}, {10, 0, 0, 1, 1}, 0, 10, 0, -1, 1, 0},
    {"parent scale stretches", {0, 0, 0, 2, 3}, {1, 1, 0, 1, 1}, 2, 3, 2, 0, 0, 3},
    {"rotation and scale compose", {0, 0, 90, 2, 1}, {1, 0, 90, 1, 1}, 0, 2, -1, 0, 0, -2},
    {"mirrored root", {0, 0, 0, -1, 1}, {10, 5, 30, 1, 1}, -10, 5, -kCos30, 0.5f, 0.5f, kCos30},
};

void SetLocal(Bone& bone, const Local& l)
{
    bone.mX = l.x;
    bone.mY = l.y;
    bone.mRotation = l.rotation;
    bone.mScaleX = l.scaleX;
    bone.mScaleY = l.scaleY;
}

class SkeletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mAtlas = skeltest::MakeAtlas();
        mData = skeltest::Read(*mAtlas, skeltest::SkeletonText(skeltest::kDefaultSkin, "{}"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference mData without a check.
        ASSERT_TRUE(mData);
    }

    // Declared before mData, so it is destroyed after the data that was read with it.
    std::unique_ptr<Atlas> mAtlas;
    std::unique_ptr<SkeletonData> mData;
};

} // namespace

TEST_F(SkeletonTest, ChildWorldTransformFollowsTheParent)
{
    for (const WorldCase& c : kWorldCases)
    {
        Skeleton skeleton(*mData);
        SetLocal(skeleton.mBones[0], c.parent);
        SetLocal(skeleton.mBones[1], c.child);
        skeleton.UpdateWorldTransform();
        const Bone& child = skeleton.mBones[1];
        EXPECT_NEAR(child.mWorldX, c.worldX, 1e-4f) << c.name;
        EXPECT_NEAR(child.mWorldY, c.worldY, 1e-4f) << c.name;
        EXPECT_NEAR(child.mA, c.a, 1e-5f) << c.name;
        EXPECT_NEAR(child.mB, c.b, 1e-5f) << c.name;
        EXPECT_NEAR(child.mC, c.c, 1e-5f) << c.name;
        EXPECT_NEAR(child.mD, c.d, 1e-5f) << c.name;
    }
}

TEST_F(SkeletonTest, SetupPoseComesFromTheDataAndChainsThroughGrandchildren)
{
    Skeleton skeleton(*mData);
    skeleton.UpdateWorldTransform();
    // hand: 5 along arm (turned 10 degrees, at x 10), scaled 2 along its own x.
    const Bone& hand = *skeleton.FindBone("hand");
    const float r = 10.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(hand.mWorldX, 10 + 5 * std::cos(r), 1e-4f);
    EXPECT_NEAR(hand.mWorldY, 5 * std::sin(r), 1e-4f);
    EXPECT_NEAR(hand.mA, 2 * std::cos(r), 1e-5f);
    EXPECT_NEAR(hand.mC, 2 * std::sin(r), 1e-5f);
}

TEST_F(SkeletonTest, SlotsStartWithSetupAttachmentsAndColours)
{
    Skeleton skeleton(*mData);
    const Slot& head = *skeleton.FindSlot("head");
    ASSERT_TRUE(head.mAttachment);
    EXPECT_EQ(head.mAttachment->mName, "head");
    EXPECT_NEAR(head.mColor.mG, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(head.mColor.mA, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(skeleton.FindSlot("hand")->mAttachment, nullptr);
    EXPECT_EQ(skeleton.mDrawOrder.size(), 3u);
    EXPECT_TRUE(skeleton.SetSkin("default"));
    EXPECT_FALSE(skeleton.SetSkin("nope"));
    // Looked up after the refused skin name, so a failed SetSkin must leave attachments reachable.
    EXPECT_EQ(skeleton.GetAttachment(1, "alt")->mName, "alt");
}

TEST_F(SkeletonTest, RegionWorldVerticesFollowTheBone)
{
    Skeleton skeleton(*mData);
    Bone& root = *skeleton.GetRootBone();
    root.mX = 100;
    root.mRotation = 90;
    skeleton.UpdateWorldTransform();
    const auto& body = static_cast<const RegionAttachment&>(*skeleton.FindSlot("body")->mAttachment);
    float world[8];
    // A quarter turn sends (x, y) to (-y, x): corner (-8, -4) becomes (4, -8), and the root's x of
    // 100 makes it (104, -8).
    body.ComputeWorldVertices(root, world);
    // Local corners (-8,-4) (-8,4) (8,4) (8,-4) turned by 90 degrees and moved by 100.
    const float expected[8] = {104, -8, 96, -8, 96, 8, 104, 8};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(world[i], expected[i], 1e-4f) << i;
    }
}
