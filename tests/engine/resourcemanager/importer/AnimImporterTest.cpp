/*
 * Checks how an .anim text, a list of file names, leads to an atlas and a skeleton file in its
 * folder and from there to loaded SpineData. FindSpineFiles is tested alone first, then whole
 * loads run through the manager, which also registers the atlas pages as textures. Failures show
 * in three ways: a result of -1, a null payload, or a page without a texture while the rest still
 * loads.
 */
#include "resourcemanager/importer/AnimImporter.h"

#include "engine/graphics/spinecomp/SpineFixture.h"

namespace
{
using AnimImporterTest = spinetest::SpineFixture;
using Kind = ActualResourceManager::Kind;

TEST_F(AnimImporterTest, FolderTextsFindTheirTwoFiles)
{
    struct Case
    {
        const char* mText;
        int mResult;
        const char* mStdout; // "%" stands for the text's path
    };
    // An unknown line seems to the caller to end the list: in the second row only notes.txt is
    // reported and Other.json does not displace Test.json, while in the third the empty first line
    // hides both names behind it. The order of the two names does not matter, and a carriage
    // return before the line end is dropped.
    const Case cases[] = {
        {"Test.json\nTest.atlas\n", 0, ""},
        {"Test.atlas\nTest.json\nnotes.txt\nOther.json\n", 0, "Unkown file found loading %\n"},
        {"\nTest.atlas\nTest.json\n", -1,
         "Unkown file found loading %\nUnable to retrieve all necesary data for %\n"},
        {"Test.atlas\n", -1, "Unable to retrieve all necesary data for %\n"},
        {"Test.atlas\r\nTest.json\r\n", 0, ""},
    };
    for (const Case& c : cases)
    {
        const std::string path = Text("Spine/Test/Test.anim", c.mText);
        std::string atlas, json;
        testing::internal::CaptureStdout();
        EXPECT_EQ(AnimImporter::FindSpineFiles(path, atlas, json), c.mResult) << c.mText;
        std::string expected = c.mStdout;
        // Each search starts again at the front, so the loop ends only because the inserted path
        // holds no "%" itself.
        for (size_t at = expected.find('%'); at != std::string::npos; at = expected.find('%'))
            expected.replace(at, 1, path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << c.mText;
        if (c.mResult == 0)
        {
            EXPECT_EQ(atlas, "..//Resources//Spine/Test/Test.atlas");
            EXPECT_EQ(json, "..//Resources//Spine/Test/Test.json");
        }
    }
}

// Stepping out is judged on the whole name, not on how it begins: in "sub/../../Secret.json" the
// first ".." only cancels "sub", and the second one leaves the folder. The atlas line before it is
// valid, so the refused name alone causes the -1.
TEST_F(AnimImporterTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* line : {"../../Secret.json", "/etc/Secret.json", "sub/../../Secret.json"})
    {
        const std::string path = Text("Spine/Test/Test.anim", std::string("Test.atlas\n") + line + "\n");
        std::string atlas, json;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(AnimImporter::FindSpineFiles(path, atlas, json), -1) << line;
        // Read only to end the capture: googletest allows one capture per stream at a time, and
        // the next pass starts its own.
        testing::internal::GetCapturedStdout();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(line), std::string::npos);
        EXPECT_TRUE(json.empty());
    }
}

TEST_F(AnimImporterTest, ImportBuildsTheSkeletonDataAndRegistersThePages)
{
    const std::string path = LoadFolder();
    auto* handle = Manager().GetResource<SpineData>(path);
    ASSERT_NE(handle->Get(), nullptr);
    const SpineData& data = *handle->Get();
    ASSERT_TRUE(data.atlas && data.skelData && data.stateData);
    EXPECT_EQ(data.skelData->mAnimations.size(), 2u);
    // SpineData keeps one page handle of its own, here that of the second page; the loop below
    // shows that each page also carries its own handle.
    EXPECT_EQ(data.pageTexture, Manager().FindResource("..//Resources//Spine/Test/b.png"));
    for (const auto& page : data.atlas->GetPages())
    {
        const std::string pagePath = "..//Resources//Spine/Test/" + page->mName;
        EXPECT_EQ(page->mRendererObject, Manager().FindResource(pagePath));
        EXPECT_EQ(Manager().mReferenced.count(pagePath), 1u);
    }
    EXPECT_EQ(Manager().mNames[Kind::KIND_ANIM], std::vector<std::string>{path});

    // A reload replaces the payload in the same handle.
    const std::uint64_t serial = data.mSerial;
    // data refers to the payload that this load replaces, so its serial was copied beforehand and
    // the handle is asked again afterwards.
    Manager().Load(nullptr, path);
    ASSERT_NE(handle->Get(), nullptr);
    EXPECT_NE(handle->Get()->mSerial, serial);
}

// Whatever part fails, the load returns null and the handle for the path holds no payload. A
// missing skeleton file and one with broken JSON give the same message, while a missing atlas has
// its own.
TEST_F(AnimImporterTest, FailuresAreReportedAndGiveNoData)
{
    struct Case
    {
        const char* mAnim;
        const char* mAtlas;
        const char* mJson;
        const char* mStdout;
    };
    const Case cases[] = {
        {"Missing.atlas\nTest.json\n", spinetest::kAtlas, spinetest::kSkeleton,
         "ERROR! Couldn't load the atlas "},
        {"Test.atlas\nTest.json\n", spinetest::kAtlas, "{ broken", "ERROR! Loading skel data Json: "},
        {"Test.atlas\nMissing.json\n", spinetest::kAtlas, spinetest::kSkeleton,
         "ERROR! Loading skel data Json: "},
    };
    for (const Case& c : cases)
    {
        Png("Spine/Test/a.png");
        Png("Spine/Test/b.png");
        Text("Spine/Test/Test.atlas", c.mAtlas);
        Text("Spine/Test/Test.json", c.mJson);
        const std::string path = Text("Spine/Test/Test.anim", c.mAnim);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(c.mStdout), std::string::npos) << out;
        EXPECT_EQ(Manager().GetResource<SpineData>(path)->Get(), nullptr);
        // All cases use the same .anim path, so the entry is dropped here to let the next one
        // start without a handle.
        Manager().Unload(path);
    }

    testing::internal::CaptureStdout();
    EXPECT_EQ(Manager().Load(nullptr, "..//Resources//Spine//None.anim"), nullptr);
    // rfind with position 0 is a test for a prefix: the source line number after it may change
    // freely.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind(
                  "Unable to open file  \"..//Resources//Spine//None.anim\"\n (Line: ", 0),
              0u);
}

TEST_F(AnimImporterTest, APageThatCannotLoadIsReportedAndHasNoTexture)
{
    // Three steps up from Resources/Spine/Test end in the folder that holds Resources, so this
    // page name points outside the resources.
    std::string atlas = spinetest::kAtlas;
    atlas.replace(atlas.find("b.png"), 5, "../../../escape.png");
    Png("Spine/Test/a.png");
    Text("Spine/Test/Test.atlas", atlas);
    Text("Spine/Test/Test.json", spinetest::kSkeleton);
    const std::string path = Text("Spine/Test/Test.anim", "Test.atlas\nTest.json\n");
    testing::internal::CaptureStderr();
    Manager().Load(nullptr, path);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("escape.png"), std::string::npos);
    const SpineData* data = Manager().GetResource<SpineData>(path)->Get();
    // One refused page does not fail the load: the data exists, the first page keeps its texture
    // and only the second has a null one.
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->atlas->GetPages()[0]->mRendererObject, nullptr);
    EXPECT_EQ(data->atlas->GetPages()[1]->mRendererObject, nullptr);
    EXPECT_EQ(Manager().FindResource("..//Resources//Spine/Test/../../../escape.png"), nullptr);
}
} // namespace
