/*
 * Loads whole folders through the manager and looks at what they leave behind: registered names,
 * texture handles, and images alive on the fake device. A folder gets no entry of its own; it
 * passes its files on, walks its sub-folders and adds their texture counts to its own. Loading it
 * again fills the existing handles anew, so pointers held elsewhere stay good.
 */
#include "resourcemanager/importer/FolderImporter.h"

#include "engine/resourcemanager/ResourceFixture.h"

#include <algorithm>

namespace
{
using FolderImporterTest = ResourceFixture;
using Kind = ActualResourceManager::Kind;

// Folders are read in no promised order, so name lists are sorted before they are compared. The
// list is taken by value, which leaves the manager's own untouched.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FolderImporterTest, WalksSubFoldersAndSumsTheirCounts)
{
    Png("Textures/a.png");
    Png("Textures/HUD/face.png");
    Png("Textures/HUD/Deep/x.png");
    Text("Textures/notes.txt", "x");
    Png("Textures/v1.2/skipped.png"); // a dotted folder is no folder path
    int count = 0;
    EXPECT_EQ(Manager().Load(&count, "..//Resources//Textures//"), nullptr);
    // One image on each of three levels gives 1 + 1 + 1; the text file and the dotted folder add
    // nothing.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Sorted(Manager().mNames[Kind::KIND_TEXTURE]),
              (std::vector<std::string>{"..//Resources//Textures//HUD/Deep/x.png",
                                        "..//Resources//Textures//HUD/face.png",
                                        "..//Resources//Textures//a.png"}));
    // The dot makes "v1.2" pass for a file of unknown kind, so it is listed under KIND_NONE and
    // the image inside is never reached.
    EXPECT_EQ(
        Sorted(Manager().mNames[Kind::KIND_NONE]),
        (std::vector<std::string>{"..//Resources//Textures//notes.txt", "..//Resources//Textures//v1.2"}));
    EXPECT_TRUE(Manager().mResources[Kind::KIND_FOLDER].empty());
    EXPECT_EQ(mDevice.mLive.size(), 3u);
}

TEST_F(FolderImporterTest, APathThatIsNoFolderLoadsNothingSilently)
{
    Text("Readme", "not a folder");
    // Starts at 7 to show that the load writes a zero instead of leaving the count alone.
    int count = 7;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Manager().Load(&count, "..//Resources//Readme"), nullptr);
    EXPECT_EQ(Manager().Load(nullptr, "..//Resources//Nowhere/"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Manager().mResources[Kind::KIND_NONE].empty());
}

// A sprite of the loading screen holds the handle its list loaded; the main list then loads the same file
// again through a folder, and a folder listed twice loads everything again.
TEST_F(FolderImporterTest, ListingAgainReloadsIntoTheHandlesAlreadyHeld)
{
    const std::string logo = Png("Textures//logo.png");
    Png("Textures/HUD/face.png");
    TResource<Texture>* held = Manager().GetResource<Texture>(logo);
    const auto* loaded = static_cast<TResource<Texture>*>(Manager().Load(nullptr, logo));
    held = Manager().GetResource<Texture>(logo);
    ASSERT_EQ(held, loaded);
    TResource<Texture>* face = nullptr;

    for (int pass = 0; pass < 2; ++pass)
    {
        int count = 0;
        Manager().Load(&count, "..//Resources//Textures//");
        EXPECT_EQ(count, 2);
        EXPECT_EQ(Manager().FindResource(logo), held);
        ASSERT_NE(held->Get(), nullptr);
        // The handle is the old one but its payload is new, so its id must be among the live
        // images, not one already deleted.
        EXPECT_EQ(mDevice.mLive.count(held->Get()->mId), 1u);
        auto* current =
            static_cast<TResource<Texture>*>(Manager().FindResource("..//Resources//Textures//HUD/face.png"));
        if (face != nullptr)
        {
            EXPECT_EQ(current, face);
        }
        // Kept for the second pass, which must find the same handle that the first one created.
        face = current;
    }
    EXPECT_EQ(mDevice.mLive.size(), 2u);
    // One upload for the logo alone plus two passes of two files make 5, of which only the latest
    // two are still alive.
    EXPECT_EQ(mDevice.mImages.size(), 5u) << "every entry was uploaded again on each pass";
    EXPECT_EQ(Manager().mNames[Kind::KIND_TEXTURE].size(), 2u);
}

TEST_F(FolderImporterTest, UnloadReleasesTheDirectEntries)
{
    Png("Textures/a.png");
    Png("Textures/b.png");
    Manager().Load(nullptr, "..//Resources//Textures//");
    ASSERT_EQ(mDevice.mLive.size(), 2u);
    // A fresh importer can undo the load, since the folder path is all it is given; the entries
    // themselves are in the manager.
    FolderImporter().Unload("..//Resources//Textures//");
    EXPECT_TRUE(Manager().mResources[Kind::KIND_TEXTURE].empty());
    EXPECT_TRUE(mDevice.mLive.empty());
}
} // namespace
