/*
 * Tests how the resource manager sorts paths into kinds, registers them, loads lists and folders,
 * and reloads files that changed. Each fixture test writes real files to a scratch tree and then
 * compares three views of the result: the handle returned, the manager's mResources and mNames
 * tables, and the textures a fake device saw uploaded and freed. The two tables must agree after
 * loads and unloads. Error texts are compared as captured output, so their wording and stream are
 * part of what is fixed here.
 */
#include "resourcemanager/ActualResourceManager.h"
#include "Config.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/Texture.h"
#include "resourcemanager/importer/DummyImporter.h"

#include "engine/resourcemanager/ResourceFixture.h"

#include <algorithm>
#include <filesystem>
#include <sys/time.h>

namespace
{
using Kind = ActualResourceManager::Kind;

struct KindCase
{
    const char* mPath;
    int mKind;
};

// Matching is case-sensitive and looks at the last dot alone, so a.tar.png is a texture while
// a.PNG and a.png.bak have no kind. In the folder rows the text after the last dot, or the whole
// path when it has no dot, starts with a slash: "..//Resources//" leaves "//Resources//".
// "Textures/" does not start with one and has no kind.
TEST(ResourceKind, ComesFromTheTextAfterTheLastDot)
{
    const KindCase cases[] = {
        {"a.png", Kind::KIND_TEXTURE},
        {"a.jpg", Kind::KIND_TEXTURE},
        {"a.bmp", Kind::KIND_TEXTURE},
        {"a.tar.png", Kind::KIND_TEXTURE},
        {"a.PNG", Kind::KIND_NONE},
        {"x.ANIM", Kind::KIND_NONE},
        {"a.png.bak", Kind::KIND_NONE},
        {"hero.anim", Kind::KIND_ANIM},
        {"a.ogg", Kind::KIND_SOUND},
        {"a.mp3", Kind::KIND_SOUND},
        {"a.wav", Kind::KIND_SOUND},
        {"a.ttf", Kind::KIND_FONT},
        {"..//Resources//", Kind::KIND_FOLDER},
        {"..//Resources//Textures/", Kind::KIND_FOLDER},
        {"..//Resources//Font", Kind::KIND_FOLDER},
        {"/data/tiles", Kind::KIND_FOLDER},
        {"Textures/", Kind::KIND_NONE},
        {"", Kind::KIND_NONE},
        {"a.", Kind::KIND_NONE},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(ActualResourceManager::GetResourceType(c.mPath), c.mKind) << "'" << c.mPath << "'";
}

using ResourceManagerTest = ResourceFixture;

// The numbers 0, 6 and -1 must each give a usable DummyImporter instead of null. The check on 1
// proves that the dummy is not simply handed out for every number.
TEST_F(ResourceManagerTest, UnknownImporterKindsFallBackToTheDummy)
{
    EXPECT_NE(dynamic_cast<DummyImporter*>(Manager().GetImporter(0)), nullptr);
    EXPECT_NE(dynamic_cast<DummyImporter*>(Manager().GetImporter(6)), nullptr);
    EXPECT_NE(dynamic_cast<DummyImporter*>(Manager().GetImporter(-1)), nullptr);
    EXPECT_EQ(dynamic_cast<DummyImporter*>(Manager().GetImporter(1)), nullptr);
}

TEST_F(ResourceManagerTest, LoadingAPathTwiceKeepsTheFirstHandleAndReloadsIt)
{
    const std::string path = Png("Textures//a.png");
    int count = 0;
    IResource* first = Manager().Load(&count, path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(count, 1);
    // Kept before the second load, because the reload replaces the texture behind the handle and
    // its id could not be read from there afterwards.
    const std::uint32_t firstId = static_cast<TResource<Texture>*>(first)->Get()->mId;

    count = 0;
    IResource* second = Manager().Load(&count, path);
    EXPECT_EQ(second, first);
    // A reload counts as a load, so the counter goes from 0 to 1 again, although the path is
    // listed once in mNames.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Manager().FindResource(path), first);
    EXPECT_EQ(Manager().mNames[Kind::KIND_TEXTURE], std::vector<std::string>{path});
    // The old upload is released and the handle carries a new one.
    EXPECT_EQ(mDevice.mLive.count(firstId), 0u);
    ASSERT_NE(Uploaded(first), nullptr);
    EXPECT_EQ(mDevice.mLive.size(), 1u);
}

TEST_F(ResourceManagerTest, PathsOfNoKindAreRegisteredWithoutAHandle)
{
    const std::string path = Text("notes.txt", "x");
    // Starts at 5, so that a counter left alone can be told from one set to zero.
    int count = 5;
    EXPECT_EQ(Manager().Load(&count, path), nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Manager().mResources[Kind::KIND_NONE].count(path), 1u);
    EXPECT_EQ(Manager().mNames[Kind::KIND_NONE], std::vector<std::string>{path});
    Manager().ReloadChanged(); // a null handle is skipped
    Manager().Unload(path);
    EXPECT_TRUE(Manager().mResources[Kind::KIND_NONE].empty());
    EXPECT_TRUE(Manager().mNames[Kind::KIND_NONE].empty());
}

TEST_F(ResourceManagerTest, UnloadReleasesOnlyRegisteredPaths)
{
    const std::string a = Png("a.png"), b = Png("b.png");
    Manager().Load(nullptr, a);
    Manager().Load(nullptr, b);
    // Neither the unknown file nor the folder is a registered path, so both calls must change
    // nothing. In particular, unloading a folder's path does not unload the files below it.
    Manager().Unload("..//Resources//never.png");
    Manager().Unload("..//Resources//");
    EXPECT_EQ(Manager().mResources[Kind::KIND_TEXTURE].size(), 2u);

    Manager().Unload(a);
    EXPECT_EQ(Manager().FindResource(a), nullptr);
    EXPECT_EQ(Manager().mNames[Kind::KIND_TEXTURE], std::vector<std::string>{b});
    EXPECT_EQ(mDevice.mLive.size(), 1u);

    Manager().UnloadAll();
    EXPECT_TRUE(Manager().mResources[Kind::KIND_TEXTURE].empty());
    EXPECT_TRUE(Manager().mNames[Kind::KIND_TEXTURE].empty());
    EXPECT_TRUE(mDevice.mLive.empty());
}

// Before a path is loaded, GetResource gives a placeholder handle with a null payload. It is kept,
// so a second request returns the same pointer, but it is not registered and FindResource does not
// see it. After the load GetResource returns the registered handle, which is a different object,
// so a pointer taken early does not turn into the loaded one.
TEST_F(ResourceManagerTest, GetResourceNeverGivesNull)
{
    const std::string path = Png("a.png");
    TResource<Texture>* early = Manager().GetResource<Texture>(path);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->Get(), nullptr);
    EXPECT_EQ(early->GetName(), path);
    EXPECT_EQ(Manager().FindResource(path), nullptr);
    EXPECT_EQ(Manager().GetResource<Texture>(path), early);

    IResource* loaded = Manager().Load(nullptr, path);
    EXPECT_EQ(Manager().GetResource<Texture>(path), loaded);
    EXPECT_NE(static_cast<IResource*>(early), loaded);
}

TEST_F(ResourceManagerTest, AnUnregisteredHandleLeavesTheRegisteredPayloadAlone)
{
    const std::string path = Png("a.png");
    auto* loaded = static_cast<TResource<Texture>*>(Manager().Load(nullptr, path));
    // A second handle with the same path is created and destroyed at once. Its destructor must not
    // free by name, or the texture of the registered handle would go with it.
    delete new TResource<Texture>(path);
    ASSERT_NE(loaded->Get(), nullptr);
    EXPECT_EQ(mDevice.mLive.count(loaded->Get()->mId), 1u);
}

TEST_F(ResourceManagerTest, AMissingListIsReportedAndCountsNothing)
{
    testing::internal::CaptureStdout();
    // The message goes to standard output, unlike the loading errors below, and has no line end.
    EXPECT_EQ(Manager().LoadList("..//Resources//missing.TXT"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open file");
}

TEST_F(ResourceManagerTest, AListGoesOnPastEntriesThatDoNotLoad)
{
    const std::string good = Png("Textures//good.png");
    Text("Fonts//readme.txt", "x");
    // A CR LF list, a missing texture, a missing font, a file of no kind, and a last line without an end.
    const std::string list = Text(
        "list.TXT", "Textures//missing.png\r\nFont//missing.ttf\r\nFonts//readme.txt\r\nTextures//good.png");
    testing::internal::CaptureStderr();
    // Two entries end up with a handle, the good texture and the missing one, which matches the
    // count. The font and the readme end with null, and neither stops the list.
    EXPECT_EQ(Manager().LoadList(list), 2);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The whole text is compared, so the carriage returns of the list must be gone from the paths,
    // the errors must come in list order, and the readme must cause no message.
    EXPECT_EQ(errors,
              "Error when loading texture from file: ..//Resources//Textures//missing.png: no such file\n"
              "ERROR: In File TextRenderer, function LoadFont: Font not found: "
              "..//Resources//Font//missing.ttf\n");

    ASSERT_NE(Manager().FindResource(good), nullptr);
    EXPECT_NE(Uploaded(Manager().FindResource(good)), nullptr);
    // The missing texture keeps its handle, with a texture object that holds no image.
    IResource* missing = Manager().FindResource("..//Resources//Textures//missing.png");
    ASSERT_NE(missing, nullptr);
    const auto* empty = Uploaded(missing);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->mHadPixels);
    EXPECT_EQ(empty->mWidth, 0);
    EXPECT_EQ(empty->mHeight, 0);
    EXPECT_EQ(Manager().mResources[Kind::KIND_FONT].count("..//Resources//Font//missing.ttf"), 1u);
    EXPECT_EQ(Manager().FindResource("..//Resources//Font//missing.ttf"), nullptr);
}

// A sound, picture or font in a format the game does not read is named; other files pass in silence.
TEST_F(ResourceManagerTest, MediaOfAnUnreadFormatAreReportedAndOtherFilesAreNot)
{
    for (const char* name : {"Sound/theme.oga", "Textures/a.PNG", "Textures/b.jpeg", "Font/f.otf"})
    {
        const std::string path = Text(name, "x");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 can match at the start alone, so this asks whether the message
        // begins with the path and an opening quote. The rest of the wording is left open, but it
        // must fit on one line.
        EXPECT_EQ(err.rfind("Not loaded: " + path + ": \"", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The folder does not decide it: Sound/.keep lies beside the sounds and still passes without a
    // message.
    for (const char* name : {"Spine/A/A.atlas", "Spine/A/A.json", "Fonts/LICENSE.txt", "Sound/.keep"})
    {
        const std::string path = Text(name, "x");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
}

// A NUL in an entry cut the path where the system read it, so a folder entry listed its own folder without
// end; such entries are refused, and a folder is never walked into itself through a link.
TEST_F(ResourceManagerTest, EntriesWithControlCharactersAreRefusedAndFoldersNeverRecurseIntoThemselves)
{
    Png("Sound/Sub/a.png");
    // Up points to the parent of Sub, which is Sound, so a walk goes from Sub through Up to Sound
    // and meets Sub again. Without a guard it would never end.
    std::filesystem::create_directory_symlink("..", mDir.Path() / "Resources/Sound/Sub/Up");
    const char lines[] = "Sound\0//\nTextures\t//b.png\nSound//Sub//\n";
    // The length is passed because the text holds a NUL; built from the pointer alone, the string
    // would stop after "Sound". The 1 taken off drops the literal's own terminator.
    const std::string list = Text("list.TXT", std::string(lines, sizeof(lines) - 1));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Manager().LoadList(list), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* report : {"..//Resources//list.TXT: line 1 refused, it holds a control character",
                               "..//Resources//list.TXT: line 2 refused, it holds a control character",
                               "is already being loaded; not entered again"})
        EXPECT_NE(err.find(report), std::string::npos) << report << "\n" << err;
    EXPECT_NE(Manager().FindResource("..//Resources//Sound//Sub//a.png"), nullptr);
}

// An entry is appended to the folder of its list, so an empty one names that folder itself, here
// the whole Resources tree. The list file is met on the way too; it is registered as a file of no
// kind and is not run as a list again, so the count is the two textures.
TEST_F(ResourceManagerTest, AnEmptyLineLoadsTheListsFolder)
{
    const std::string a = Png("a.png");
    const std::string b = Png("Sub/b.png");
    const std::string list = Text("list.TXT", "\n");
    EXPECT_EQ(Manager().LoadList(list), 2);
    EXPECT_NE(Manager().FindResource(a), nullptr);
    EXPECT_NE(Manager().FindResource(b), nullptr);
    EXPECT_EQ(Manager().mResources[Kind::KIND_NONE].count("..//Resources//list.TXT"), 1u);
}

TEST_F(ResourceManagerTest, LoadAllRunsTheLoadingScreenFrameBetweenTheLists)
{
    const std::string logo = Png("Textures//logo.png");
    const std::string hud = Png("Textures//hud.png");
    Text("to_load_loading_screen.TXT", "Textures//logo.png\n");
    Text("to_load_sounds.TXT", "Sound//missing.wav\n");
    Text("to_load.TXT", "Textures//\n");

    std::vector<std::string> levels;
    FAST_LOAD = true;
    // The callback runs inside LoadAll, after the loading-screen list and before the others. That
    // is why it must find the logo but neither the hud texture nor any sound, and must see
    // FAST_LOAD with the value set above.
    Manager().SetLoadingScreenFrame(
        [&](const std::string& level)
        {
            levels.push_back(level);
            EXPECT_TRUE(FAST_LOAD) << "restored after the loading-screen list";
            EXPECT_NE(Manager().FindResource(logo), nullptr);
            EXPECT_EQ(Manager().FindResource(hud), nullptr);
            EXPECT_TRUE(Manager().mResources[Kind::KIND_SOUND].empty());
        });
    IResource* logoHandle = nullptr;
    // The 2 are the files in Textures//, the main list's folder. The logo's earlier load from the
    // loading-screen list is not added.
    EXPECT_EQ(Manager().LoadAll(), 2);
    EXPECT_EQ(levels, std::vector<std::string>{"Halvern_Logo"});
    EXPECT_TRUE(FAST_LOAD);
    // The main list names the logo's folder as well, so its upload is checked after the background
    // decodes have ended.
    ASSERT_TRUE(FinishLoading());
    logoHandle = Manager().FindResource(logo);
    EXPECT_NE(Uploaded(logoHandle), nullptr);
    EXPECT_NE(Manager().FindResource(hud), nullptr);
    EXPECT_EQ(Manager().mResources[Kind::KIND_SOUND].count("..//Resources//Sound//missing.wav"), 1u);
}

// Sets access and modification time to a chosen whole second, so a test can make a file look
// changed without waiting for the clock. ASSERT_EQ leaves just this helper when it fails; the
// calling test goes on.
void SetModificationTime(const std::string& path, time_t seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST_F(ResourceManagerTest, AChangedFileReloadsOnceIntoItsHandle)
{
    const std::string path = Png("a.png", 2, 2);
    const std::string file = (mDir.Path() / "Resources/a.png").string();
    SetModificationTime(file, 1000000);
    auto* handle = static_cast<TResource<Texture>*>(Manager().Load(nullptr, path));
    Manager().ReloadChanged();
    // mImages counts uploads over the whole test, while mLive holds the textures not yet freed.
    // Together they tell a reload, which adds an upload and keeps one live texture, from a leak or
    // a skipped reload.
    EXPECT_EQ(mDevice.mImages.size(), 1u) << "nothing changed yet";

    WriteTestPng(file, 3, 5, 4);
    SetModificationTime(file, 2000000);
    Manager().ReloadChanged();
    EXPECT_EQ(Manager().FindResource(path), handle);
    ASSERT_NE(handle->Get(), nullptr);
    EXPECT_EQ(handle->Get()->mWidth, 3);
    EXPECT_EQ(handle->Get()->mHeight, 5);
    EXPECT_EQ(mDevice.mImages.size(), 2u);
    EXPECT_EQ(mDevice.mLive.size(), 1u);

    Manager().ReloadChanged();
    EXPECT_EQ(mDevice.mImages.size(), 2u) << "one change reloads once";
}

// With the file gone there is no time to compare and nothing to decode, so the handle must keep
// the texture it already has instead of being emptied.
TEST_F(ResourceManagerTest, AFileThatCannotBeReadIsNotReloaded)
{
    const std::string path = Png("a.png");
    auto* handle = static_cast<TResource<Texture>*>(Manager().Load(nullptr, path));
    std::filesystem::remove(mDir.Path() / "Resources/a.png");
    Manager().ReloadChanged();
    ASSERT_NE(handle->Get(), nullptr);
    EXPECT_NE(Uploaded(handle), nullptr);
    EXPECT_EQ(mDevice.mImages.size(), 1u);
}

TEST_F(ResourceManagerTest, AChangedFontReloadsIntoItsHandle)
{
    const std::string path = "..//Resources//Fonts//f.ttf";
    std::filesystem::create_directories(mDir.Path() / "Resources/Fonts");
    const std::filesystem::path file = mDir.Path() / "Resources/Fonts/f.ttf";
    // A real font is copied because glyphs have to be rasterized from it. The path is written by
    // hand, since the fixture's helpers write just pictures and text.
    std::filesystem::copy_file(TARKEL_SOURCE_DIR "/Resources/Fonts/DejaVuSans.ttf", file);
    SetModificationTime(file.string(), 1000000);
    auto* handle = static_cast<TResource<Font>*>(Manager().Load(nullptr, path));
    ASSERT_NE(handle, nullptr);
    const Font* before = handle->Get();
    ASSERT_NE(before, nullptr);
    const int glyphs = mDevice.mGlyphs;

    SetModificationTime(file.string(), 2000000);
    Manager().ReloadChanged();
    EXPECT_EQ(Manager().FindResource(path), handle);
    ASSERT_NE(handle->Get(), nullptr);
    EXPECT_EQ(handle->Get()->size(), static_cast<size_t>(kFontCodeCount));
    // The file is the same and just its time differs, so the reload uploads the same number of
    // glyphs again. The total doubles while the live count stays at one set.
    EXPECT_EQ(mDevice.mGlyphs, 2 * glyphs);
    EXPECT_EQ(mDevice.mLive.size(), static_cast<std::size_t>(glyphs)) << "the old glyph textures are freed";
}
} // namespace
