/*
 * Reads skeleton JSON and checks both the attachments it yields and the reports for input that
 * can't be used. The good case follows meshes from the file to world positions through a posed
 * Skeleton, then swaps skins. The bad cases go through ReadBad, which expects no data and the same
 * error text from GetError and on stderr. The fixture supplies the atlas in which the reader looks
 * up attachment images.
 */
#include "SkeletonFixture.h"

#include "platform/skeleton/Skeleton.h"

#include <gmock/gmock.h>

using namespace skel;
using ::testing::HasSubstr;

namespace
{

// A plain mesh on the hand, a mesh weighted between arm and hand, and a clip ending at the hand.
const char* kAttachmentSkins = R"([
  {"name": "default", "attachments": {
    "body": {"body": {"width": 20, "height": 10},
             "clip": {"type": "clipping", "end": "hand", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]},
             "box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}},
    "head": {"head": {"type": "mesh", "uvs": [0, 1, 0, 0, 1, 0], "triangles": [0, 1, 2],
                      "vertices": [1, 2, 3, 4, 5, 6], "hull": 3}},
    "hand": {"skinned": {"type": "mesh", "path": "plain", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                         "vertices": [1, 1, 0, 0, 1,
                                      2, 1, 0, 0, 0.5, 2, 0, 0, 0.5,
                                      1, 2, 1, 1, 1]}}
  }},
  {"name": "second", "attachments": {"head": {"head": {"path": "plain", "width": 4, "height": 4}}}}
])";

class SkeletonJsonTest : public ::testing::Test
{
protected:
    void SetUp() override { mAtlas = skeltest::MakeAtlas(); }

    // Reads text that must fail; returns what was reported.
    std::string ReadBad(const std::string& json)
    {
        // A new reader per call, so an error left by an earlier case can't satisfy the checks.
        SkeletonJson reader(*mAtlas);
        ::testing::internal::CaptureStderr();
        auto data = reader.ReadSkeletonData(json, "bad.json");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(data);
        // The error has to carry the source name passed to the read call, or a report could not be
        // traced to its file.
        EXPECT_THAT(reader.GetError(), HasSubstr("bad.json"));
        EXPECT_THAT(err, HasSubstr(reader.GetError()));
        return reader.GetError();
    }

    // Has to outlive the data read with it: mesh and region attachments point at regions inside
    // this atlas.
    std::unique_ptr<Atlas> mAtlas;
};

} // namespace

TEST_F(SkeletonJsonTest, ReadsRegionMeshAndClippingAttachments)
{
    auto data = skeltest::Read(*mAtlas, skeltest::SkeletonText(kAttachmentSkins, "{}"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->mSkins.size(), 2u);
    // No name is looked up here: the reader itself fills mDefaultSkin.
    const Skin& skin = *data->mDefaultSkin;
    EXPECT_EQ(skin.GetAttachment(0, "box"), nullptr); // not drawn, not kept

    // GetAttachment takes a slot index and a name and returns the base type; the cast gives null
    // for any other kind of attachment, so the assert also checks the type.
    const auto* clip = dynamic_cast<const ClippingAttachment*>(skin.GetAttachment(0, "clip"));
    ASSERT_TRUE(clip);
    // The file names the end slot "hand"; the reader turns that into a pointer to slot 2 in the
    // same data.
    EXPECT_EQ(clip->mEndSlot, &data->mSlots[2]);
    // Three points of two numbers each, although the file says vertexCount 3.
    EXPECT_EQ(clip->mWorldVerticesLength, 6);

    const auto* mesh = dynamic_cast<const MeshAttachment*>(skin.GetAttachment(1, "head"));
    ASSERT_TRUE(mesh);
    // The file gives this mesh one position per uv pair, six numbers for six, and no bones or
    // weights. It follows its slot's bone alone.
    EXPECT_TRUE(mesh->mBones.empty());
    EXPECT_EQ(mesh->mTriangles, (std::vector<unsigned short>{0, 1, 2}));
    // The mesh has no "path", so its own name is used to find the region; "skinned" below has one
    // and uses "plain".
    EXPECT_EQ(mesh->mRegion, mAtlas->FindRegion("head"));
    EXPECT_EQ(mesh->mUVs.size(), 6u);

    Skeleton skeleton(*data);
    // The matrix values mA to mD and the world origin used below come from this call, so it must
    // precede ComputeWorldVertices.
    skeleton.UpdateWorldTransform();
    const Bone& arm = skeleton.mBones[1];
    // Three vertices of two numbers; both meshes read here fit exactly.
    float world[6];
    mesh->ComputeWorldVertices(skeleton.mSlots[1], world);
    // Vertex 0 is (1, 2) in arm space: the bone's matrix is applied to it and the bone's world
    // origin added.
    EXPECT_NEAR(world[0], arm.mA * 1 + arm.mB * 2 + arm.mWorldX, 1e-5f);
    EXPECT_NEAR(world[1], arm.mC * 1 + arm.mD * 2 + arm.mWorldY, 1e-5f);

    // Weighted: vertex 0 on the arm's origin, vertex 1 half way between arm and hand origins,
    // vertex 2 one unit along the hand's x (which is scaled by 2).
    const auto* skinned = dynamic_cast<const MeshAttachment*>(skin.GetAttachment(2, "skinned"));
    ASSERT_TRUE(skinned);
    // Per vertex a bone count followed by that many bone indices: vertex 0 is {1, 1}, vertex 1 is
    // {2, 1, 2} and vertex 2 is {1, 2}. Positions and weights are not part of this list.
    EXPECT_EQ(skinned->mBones, (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));
    skinned->ComputeWorldVertices(skeleton.mSlots[2], world);
    const Bone& hand = skeleton.mBones[2];
    EXPECT_NEAR(world[0], arm.mWorldX, 1e-5f);
    // Vertex 1 sits at the origin of both bones with weight 0.5 each, so the result is the mean of
    // the two world origins.
    EXPECT_NEAR(world[2], (arm.mWorldX + hand.mWorldX) / 2, 1e-5f);
    EXPECT_NEAR(world[3], (arm.mWorldY + hand.mWorldY) / 2, 1e-5f);
    // The file places vertex 2 at (1, 1) in hand space with full weight, so both matrix columns
    // are added to the hand's origin.
    EXPECT_NEAR(world[4], hand.mWorldX + hand.mA + hand.mB, 1e-5f);
    EXPECT_NEAR(world[5], hand.mWorldY + hand.mC + hand.mD, 1e-5f);

    // The first skin is the default one; the second replaces the head image.
    skeleton.SetSkin(data->mSkins[0].get());
    // Here "head" in the head slot changes from a mesh to a region attachment. The cast below
    // would give null if the mesh from the first skin were still in place.
    skeleton.SetSkin(data->mSkins[1].get());
    const auto* head = dynamic_cast<const RegionAttachment*>(skeleton.mSlots[1].mAttachment);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->mRegion, mAtlas->FindRegion("plain"));
}

TEST_F(SkeletonJsonTest, MalformedSkeletonsAreReportedAndGiveNothing)
{
    using skeltest::SkeletonText;
    const std::string noAnimations = "{}";
    // Left open on purpose: each case using it adds the attachment object and then closes the
    // slot, the attachments, the skin and the array with }}}].
    const std::string skinWith = R"([{"name": "default", "attachments": {"hand": {"m": )";
    struct Case
    {
        const char* name;
        std::string json;
        // Only a part of the report, so the source name and other detail around it may vary.
        const char* message;
    };
    // The cases run from broken JSON over missing names to numbers out of range. A count of
    // 2000000000 bones or 1000000000 vertices must be refused against the few numbers present,
    // before it is used as a size. 1e300 is valid JSON but fits no int, and converting it would be
    // undefined in C++, so the range has to be checked on the number as read. Bone 9 fails because
    // the skeleton has three bones, and triangle index 7 because the mesh has three vertices.
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", "parse error"},
        {"empty", "", "parse error"},
        {"not an object", "[1, 2]", "must be an object"},
        {"no bones", R"({"bones": []})", "no bones"},
        {"bones not an array", R"({"bones": {"name": "root"}})", "must be an array"},
        {"number as text", R"({"bones": [{"name": "root", "x": "ten"}]})", "type must be number"},
        {"name missing", R"({"bones": [{"x": 1}]})", "name"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "b"}]})", "parent bone not found: b"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
         "slot bone not found"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
         "bad colour"},
        {"region not in atlas",
         SkeletonText(R"([{"name": "s", "attachments": {"body": {"nope": {}}}}])", noAnimations),
         "region not found in atlas: nope"},
        {"unknown attachment type",
         SkeletonText(R"([{"name": "s", "attachments": {"body": {"x": {"type": "hologram"}}}}])",
                      noAnimations),
         "unknown attachment type"},
        {"triangle index out of range",
         SkeletonText(skinWith + R"({"type": "mesh", "path": "plain", "uvs": [0,0,1,0,0,1],
              "triangles": [0, 1, 7], "vertices": [0,0,1,0,0,1]}}}}])",
                      noAnimations),
         "triangle index out of range"},
        {"hostile bone count",
         SkeletonText(skinWith + R"({"type": "mesh", "path": "plain", "uvs": [0,0,1,0,0,1],
              "triangles": [0, 1, 2], "vertices": [2000000000, 0, 0, 0, 1]}}}}])",
                      noAnimations),
         "bad bone count"},
        {"weighted bone out of range",
         SkeletonText(skinWith + R"({"type": "mesh", "path": "plain", "uvs": [0,0,1,0,0,1],
              "triangles": [0, 1, 2], "vertices": [1, 9, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]}}}}])",
                      noAnimations),
         "bad bone index"},
        {"hostile vertex count",
         SkeletonText(skinWith +
                          R"({"type": "clipping", "vertexCount": 1000000000, "vertices": [0,0,1,0,0,1]}}}}])",
                      noAnimations),
         "bad vertex count"},
        {"vertex count beyond int",
         SkeletonText(skinWith +
                          R"({"type": "clipping", "vertexCount": 1e300, "vertices": [0,0,1,0,0,1]}}}}])",
                      noAnimations),
         "bad vertex count"},
        {"triangle index beyond int",
         SkeletonText(skinWith + R"({"type": "mesh", "path": "plain", "uvs": [0,0,1,0,0,1],
              "triangles": [0, 1, 1e300], "vertices": [0,0,1,0,0,1]}}}}])",
                      noAnimations),
         "triangle index out of range"},
        {"animation of unknown bone",
         SkeletonText(skeltest::kDefaultSkin, R"({"a": {"bones": {"ghost": {"rotate": []}}}})"),
         "animated bone not found: ghost"},
        {"keys not an array",
         SkeletonText(skeltest::kDefaultSkin, R"({"a": {"bones": {"arm": {"rotate": 5}}}})"),
         "must be an array"},
        {"angle as text",
         SkeletonText(skeltest::kDefaultSkin, R"({"a": {"bones": {"arm": {"rotate": [{"angle": "90"}]}}}})"),
         "type must be number"},
    };
    for (const Case& c : cases)
    {
        // ReadBad makes its own checks without knowing the case; the name printed here belongs to
        // the message check.
        EXPECT_THAT(ReadBad(c.json), HasSubstr(c.message)) << c.name;
    }
}

TEST_F(SkeletonJsonTest, MissingFileIsReportedWithItsPath)
{
    SkeletonJson reader(*mAtlas);
    ::testing::internal::CaptureStderr();
    // A file that can't be opened gives null like bad content does, so callers need a single test
    // for failure.
    EXPECT_FALSE(reader.ReadSkeletonDataFile("/nonexistent/x.json"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("Unable to read skeleton file: /nonexistent/x.json"));
    // Compared in full, unlike the parse errors: the message is just this text and the path, and
    // stderr must contain it too.
    EXPECT_EQ(reader.GetError(), "Unable to read skeleton file: /nonexistent/x.json");
}
