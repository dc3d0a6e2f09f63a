/*
 * Parses the shared atlas text and checks the page and region values, the calls made to the
 * texture loader, and how attachments map their corners onto a packed region. RecordingLoader
 * notes load paths and unloaded pointers, so the tests can follow a page's texture over the
 * atlas's life. Bad text or a missing file must give no atlas and a message on stderr that names
 * the source.
 */
#include "SkeletonFixture.h"

#include "platform/skeleton/Attachment.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace skel;
using skeltest::MakeAtlas;
using ::testing::HasSubstr;

namespace
{

// Gives page 0 a texture and leaves page 1 without one, as a failed page load does.
class RecordingLoader : public TextureLoader
{
public:
    void Load(AtlasPage& page, const std::string& path) override
    {
        // The path is stored first, so a size of 1 marks the first call. One loader can therefore
        // serve only one atlas if page 0 is to get the texture.
        mLoaded.push_back(path);
        if (mLoaded.size() == 1)
        {
            page.mRendererObject = &mTexture;
        }
    }
    void Unload(void* rendererObject) override { mUnloaded.push_back(rendererObject); }

    // Only the address matters; it plays the renderer's object and is compared when it comes back
    // through Unload.
    int mTexture = 0;
    std::vector<std::string> mLoaded;
    std::vector<void*> mUnloaded;
};

} // namespace

TEST(AtlasTest, ReadsPagesRegionsAndCallsTheLoaderPerPage)
{
    // Lives outside the inner scope because the atlas calls Unload on it when destroyed; the
    // unloads are checked after that scope ends. Both pages are unloaded in page order, the one
    // without a texture too, with null.
    RecordingLoader loader;
    {
        auto atlas = MakeAtlas(&loader);
        ASSERT_TRUE(atlas);
        ASSERT_EQ(atlas->GetPages().size(), 2u);
        EXPECT_EQ(loader.mLoaded, (std::vector<std::string>{"dir/page0.png", "dir/page1.png"}));
        EXPECT_EQ(atlas->GetPages()[0]->mRendererObject, &loader.mTexture);
        EXPECT_EQ(atlas->GetPages()[1]->mRendererObject, nullptr);

        const AtlasRegion* body = atlas->FindRegion("body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->mPage, atlas->GetPages()[0].get());
        // mWidth is the packed width, while the original size still counts the stripped border: 16
        // of 20 pixels remain.
        EXPECT_EQ(body->mWidth, 16);
        EXPECT_EQ(body->mOriginalWidth, 20);
        EXPECT_EQ(body->mOriginalHeight, 10);
        EXPECT_FLOAT_EQ(body->mOffsetX, 2.0f);
        EXPECT_FLOAT_EQ(body->mOffsetY, 1.0f);
        // 16 / 64 across and 8 / 32 down, measured on the page.
        EXPECT_FLOAT_EQ(body->mU2, 0.25f);
        EXPECT_FLOAT_EQ(body->mV2, 0.25f);

        // A rotated region spans its height across the page.
        const AtlasRegion* head = atlas->FindRegion("head");
        ASSERT_TRUE(head);
        EXPECT_TRUE(head->mbRotate);
        // The region is 8 by 4 in its own frame and starts at x 16. Turned, it takes 4 pixels
        // across and 8 down, so u ends at 20 and v at 8.
        EXPECT_FLOAT_EQ(head->mU, 16.0f / 64.0f);
        EXPECT_FLOAT_EQ(head->mU2, 20.0f / 64.0f);
        EXPECT_FLOAT_EQ(head->mV2, 8.0f / 32.0f);
        EXPECT_EQ(atlas->FindRegion("plain")->mPage, atlas->GetPages()[1].get());
        EXPECT_EQ(atlas->FindRegion("missing"), nullptr);
    }
    EXPECT_EQ(loader.mUnloaded, (std::vector<void*>{&loader.mTexture, nullptr}));
}

TEST(AtlasTest, PagePathsFollowTheAtlasFolder)
{
    const std::string dir = ::testing::TempDir() + "skel_atlas_paths";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Atlas::Load reads it.
    std::ofstream(dir + "/a.atlas") << skeltest::kAtlasText;
    RecordingLoader loader;
    ASSERT_TRUE(Atlas::Load(dir + "/a.atlas", &loader));
    EXPECT_EQ(loader.mLoaded.front(), dir + "/page0.png");
}

TEST(AtlasTest, RegionUVsFollowRotationAndStripping)
{
    auto atlas = MakeAtlas();
    const AtlasRegion& head = *atlas->FindRegion("head");
    const AtlasRegion& body = *atlas->FindRegion("body");

    // Quad corners: bottom left, upper left, upper right, bottom right; v runs down the page.
    RegionAttachment quad("head");
    quad.mWidth = 8;
    quad.mHeight = 4;
    quad.SetRegion(head);
    const float u = head.mU, v = head.mV, u2 = head.mU2, v2 = head.mV2;
    // The image is turned on the page: going up its left side moves u from u2 to u, and going
    // right along its top moves v from v2 to v.
    const float expected[8] = {u2, v2, u, v2, u, v, u2, v};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(quad.mUVs[i], expected[i]) << i;
    }

    // A mesh over the image corners lands on the same texels as the quad.
    MeshAttachment mesh("head");
    // The same four corners in the same order as the quad, given as fractions of the image with y
    // running down.
    mesh.mRegionUVs = {0, 1, 0, 0, 1, 0, 1, 1};
    mesh.SetRegion(head);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(mesh.mUVs[i], quad.mUVs[i], 1e-6f) << i;
    }

    // With stripping, the packed rectangle's top left is inside the original image.
    MeshAttachment stripped("body");
    // The left border is 2 of 20 pixels. The offset counts from the bottom, so the top border is
    // 10 - 1 - 8 = 1 of 10.
    stripped.mRegionUVs = {2.0f / 20.0f, 1.0f / 10.0f};
    stripped.SetRegion(body);
    EXPECT_NEAR(stripped.mUVs[0], body.mU, 1e-6f);
    EXPECT_NEAR(stripped.mUVs[1], body.mV, 1e-6f);

    // The quad of a stripped region covers only the packed part, placed by the offset.
    RegionAttachment packed("body");
    packed.mWidth = 20;
    packed.mHeight = 10;
    packed.SetRegion(body);
    // The full quad is centred and spans -10 to 10 by -5 to 5. Adding the offset gives the packed
    // corner (-8, -4), and the packed size 16 by 8 leads to (8, 4).
    const float corners[8] = {-8, -4, -8, 4, 8, 4, 8, -4};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(packed.mOffset[i], corners[i]) << i;
    }
}

TEST(AtlasTest, MalformedTextIsReportedAndGivesNoAtlas)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "no pages"},
        {"bad page size", "p.png\nsize: 0, 4\n", "bad page size"},
        {"no page size", "p.png\nr\n  xy: 0, 0\n  size: 1, 1\n", "has no size"},
        {"bad rotate", "p.png\nsize: 4,4\nr\n  rotate: maybe\n", "bad rotate"},
        {"bad tuple", "p.png\nsize: 4,4\nr\n  xy: 1\n", "bad xy"},
        {"negative size", "p.png\nsize: 4,4\nr\n  size: -1, 2\n", "bad size"},
    };
    // A new loader per case shows that nothing is loaded when parsing fails. That holds even when
    // the page itself is valid and a later region is bad, as in "bad rotate", so loading has to
    // wait for the whole text.
    for (const Case& c : cases)
    {
        RecordingLoader loader;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Atlas::Parse(c.text, "", &loader, "bad.atlas")) << c.name;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, HasSubstr("bad.atlas")) << c.name;
        EXPECT_THAT(err, HasSubstr(c.message)) << c.name;
        EXPECT_TRUE(loader.mLoaded.empty()) << c.name;
    }
}

TEST(AtlasTest, MissingFileIsReportedWithItsPath)
{
    ::testing::internal::CaptureStderr();
    // A null loader is accepted here, as it is by MakeAtlas without an argument.
    EXPECT_FALSE(Atlas::Load("/nonexistent/x.atlas", nullptr));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("/nonexistent/x.atlas"));
}
