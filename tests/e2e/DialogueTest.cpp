// The real executable on a copy of the shipped world, on an X server of its own: the hero walks west to
// "MariChat", Space opens her dialogue box with its text, each press shows her next line, and the press after
// the last one closes the box.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<int> mGrey;

    int At(int x, int y) const { return mGrey[static_cast<size_t>(y) * mWidth + x]; }
    // Mean grey of a rectangle given in fractions of the picture.
    int Mean(float x0, float y0, float x1, float y1) const
    {
        long sum = 0;
        long count = 0;
        for (int y = static_cast<int>(y0 * mHeight); y < static_cast<int>(y1 * mHeight); ++y)
            for (int x = static_cast<int>(x0 * mWidth); x < static_cast<int>(x1 * mWidth); ++x, ++count)
                sum += At(x, y);
        return count > 0 ? static_cast<int>(sum / count) : 0;
    }
};

Picture Load(const std::string& path)
{
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.mWidth, &picture.mHeight, &channels, 3);
    if (pixels == nullptr)
        return Picture();
    picture.mGrey.resize(static_cast<size_t>(picture.mWidth) * picture.mHeight);
    for (size_t i = 0; i < picture.mGrey.size(); ++i)
        picture.mGrey[i] = (pixels[3 * i] * 3 + pixels[3 * i + 1] * 6 + pixels[3 * i + 2]) / 10;
    stbi_image_free(pixels);
    return picture;
}

// The dialogue box fills the lower middle of the view: its pale paper stands out from the grass.
bool BoxShows(const Picture& picture)
{
    return picture.mWidth > 0 && picture.Mean(0.2f, 0.71f, 0.35f, 0.75f) > 150;
}

// The dark pixels of the text row in the middle of the box, one flag a pixel.
std::vector<bool> TextInk(const Picture& picture)
{
    std::vector<bool> ink;
    for (int y = static_cast<int>(0.77f * picture.mHeight); y < static_cast<int>(0.82f * picture.mHeight);
         ++y)
        for (int x = static_cast<int>(0.2f * picture.mWidth); x < static_cast<int>(0.8f * picture.mWidth);
             ++x)
            ink.push_back(picture.At(x, y) < 90);
    return ink;
}

size_t Count(const std::vector<bool>& ink)
{
    size_t n = 0;
    for (bool b : ink)
        n += b ? 1 : 0;
    return n;
}

size_t Differ(const std::vector<bool>& a, const std::vector<bool>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

class DialogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path root = mRoot.Path();
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
        fs::remove_all(root / "Resources" / "CurrentGame");
        std::ofstream(root / "Resources" / "Config.txt")
            << "FAST_LOAD = 0\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = LevelWithSpaces\n";
        fs::create_directories(root / "run");
        fs::create_directories(root / "xdg");
        fs::permissions(root / "xdg", fs::perms::owner_all);
        const std::string server = mRoot.WriteText("xvfb.sh", "#!/bin/sh\nexec Xvfb -displayfd 1 -screen 0 "
                                                              "1920x1080x24 -nolisten tcp\n");
        fs::permissions(server, fs::perms::owner_all);
        mServer = std::make_unique<Process>(server, root.string(), std::vector<std::string>{},
                                            (root / "display.txt").string(), (root / "xvfb.err").string());
        ASSERT_TRUE(WaitFor(30.0, [&] { return !ReadWholeFile((root / "display.txt").string()).empty(); }))
            << ReadWholeFile((root / "xvfb.err").string());
        std::string number = ReadWholeFile((root / "display.txt").string());
        number.erase(number.find_last_not_of("\n ") + 1);
        mDisplay = ":" + number;
    }

    void TearDown() override
    {
        if (mGame)
        {
            mGame->Signal(SIGTERM);
            mGame->Wait(30.0);
        }
        mGame.reset();
        if (mServer)
            mServer->Signal(SIGTERM);
    }

    std::string X(const std::string& command) const
    {
        return RunCommand("DISPLAY=" + mDisplay + " " + command);
    }
    Picture Shot(const std::string& name) const
    {
        const std::string path = (mRoot.Path() / (name + ".png")).string();
        X("import -window " + mWindow + " " + path + " 2>/dev/null");
        return Load(path);
    }
    // A key held as a player would tap or hold it.
    void Hold(const char* key, double seconds) const
    {
        X(std::string("xdotool keydown ") + key);
        WaitFor(seconds, [] { return false; });
        X(std::string("xdotool keyup ") + key);
    }
    // Space, then the picture once the frame after it is drawn.
    Picture Talk(const std::string& name) const
    {
        Hold("space", 0.1);
        WaitFor(0.5, [] { return false; });
        return Shot(name);
    }

    ScratchDir mRoot;
    std::unique_ptr<Process> mServer;
    std::unique_ptr<Process> mGame;
    std::string mDisplay;
    std::string mWindow;
};

TEST_F(DialogueTest, WalkingToMariAndPressingSpaceShowsHerLinesInTheBox)
{
    const fs::path root = mRoot.Path();
    const std::string err = (root / "err.txt").string();
    mGame = std::make_unique<Process>(TARKEL_EXE, (root / "run").string(),
                                      std::vector<std::string>{"DISPLAY=" + mDisplay,
                                                               "XDG_RUNTIME_DIR=" + (root / "xdg").string(),
                                                               "SDL_AUDIODRIVER=dummy"},
                                      (root / "out.txt").string(), err);
    const fs::path level = root / "Resources" / "CurrentGame" / "LevelWithSpaces.json";
    ASSERT_TRUE(WaitFor(90.0, [&] { return fs::exists(level) || !mGame->Running(); })) << ReadWholeFile(err);
    ASSERT_TRUE(WaitFor(30.0, [&] { return !(mWindow = X("xdotool search --name Tarkel")).empty(); }));
    mWindow.erase(mWindow.find_first_of("\n "));
    X("xdotool windowfocus --sync " + mWindow);
    // The world is up once the grass shows where the loading screen was black.
    Picture picture;
    ASSERT_TRUE(WaitFor(120.0,
                        [&]
                        {
                            picture = Shot("start");
                            return (picture.mWidth > 0 && picture.Mean(0.0f, 0.7f, 1.0f, 0.72f) > 20) ||
                                   !mGame->Running();
                        }));
    ASSERT_TRUE(mGame->Running()) << ReadWholeFile(err);
    EXPECT_FALSE(BoxShows(picture));

    // Mari stands west of the start. Each short walk moves the hero less than her range is wide, however fast
    // the machine draws, so one of the presses comes within it.
    bool opened = false;
    for (int step = 0; step < 25 && !opened; ++step)
    {
        Hold("Left", 0.2);
        picture = Talk("walk" + std::to_string(step));
        opened = BoxShows(picture);
    }
    ASSERT_TRUE(opened) << "no dialogue box after walking west";
    std::vector<std::vector<bool>> lines{TextInk(picture)};
    EXPECT_GT(Count(lines.back()), 200u) << "the first line's text is in the box";

    // Her dialogue has five lines; each press shows the next, different text.
    for (int line = 2; line <= 5; ++line)
    {
        picture = Talk("line" + std::to_string(line));
        ASSERT_TRUE(BoxShows(picture)) << line;
        lines.push_back(TextInk(picture));
        EXPECT_GT(Count(lines.back()), 200u) << line;
        EXPECT_GT(Differ(lines[lines.size() - 2], lines.back()), 100u)
            << "line " << line << " shows new text";
    }
    picture = Talk("closed");
    EXPECT_FALSE(BoxShows(picture)) << "the press after the last line closes the box";

    mGame->Signal(SIGTERM);
    EXPECT_EQ(mGame->Wait(30.0), 0) << ReadWholeFile(err);
    mGame.reset();
}
} // namespace
