// The real executable on a copy of the shipped world, on an X server of its own (so no other test's window
// covers it or takes its keys): holding the right arrow walks the hero, and the camera goes with him, so the
// world scrolls left under a HUD that stays put.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A grey picture of the game window.
struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<int> mGrey;

    int At(int x, int y) const { return mGrey[static_cast<size_t>(y) * mWidth + x]; }
};

Picture Load(const std::string& path)
{
    Picture picture;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load(path.c_str(), &picture.mWidth, &picture.mHeight, &channels, 3);
    if (pixels == nullptr)
        return Picture();
    picture.mGrey.resize(static_cast<size_t>(picture.mWidth) * picture.mHeight);
    for (size_t i = 0; i < picture.mGrey.size(); ++i)
        picture.mGrey[i] = (pixels[3 * i] * 3 + pixels[3 * i + 1] * 6 + pixels[3 * i + 2]) / 10;
    stbi_image_free(pixels);
    return picture;
}

// Mean difference of a block of a, at (x, y), and the same block of b moved left by shift.
long BlockDifference(const Picture& a, const Picture& b, int x, int y, int width, int height, int shift)
{
    long sum = 0;
    for (int j = y; j < y + height; j += 2)
        for (int i = x; i < x + width; i += 2)
            sum += std::abs(a.At(i, j) - b.At(i - shift, j));
    return sum / ((width / 2) * (height / 2));
}

// How far the world moved left from a to b, in pixels (0 to two fifths of the width), read from a band
// below the hero's path, so the hero himself never crosses it.
int ShiftLeft(const Picture& a, const Picture& b)
{
    const int x = a.mWidth * 9 / 20;
    const int width = a.mWidth * 2 / 5;
    const int y = a.mHeight * 31 / 50;
    const int height = a.mHeight * 23 / 100;
    int best = 0;
    long bestDifference = LONG_MAX;
    for (int shift = 0; shift <= a.mWidth * 2 / 5; shift += 2)
    {
        const long difference = BlockDifference(a, b, x, y, width, height, shift);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = shift;
        }
    }
    return best;
}

// The world is on screen: the band below the hero is not the loading screen's black.
bool WorldShows(const Picture& picture)
{
    if (picture.mWidth == 0)
        return false;
    long sum = 0;
    const int y = picture.mHeight * 3 / 4;
    for (int x = 0; x < picture.mWidth; ++x)
        sum += picture.At(x, y);
    return sum / picture.mWidth > 20;
}

class HeroWalkTest : public ::testing::Test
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

        // Xvfb picks a free display and writes its number.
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

    ScratchDir mRoot;
    std::unique_ptr<Process> mServer;
    std::unique_ptr<Process> mGame;
    std::string mDisplay;
    std::string mWindow;
};

TEST_F(HeroWalkTest, HoldingAnArrowWalksTheHeroAndTheCameraGoesWithHim)
{
    const fs::path root = mRoot.Path();
    const std::string err = (root / "err.txt").string();
    mGame = std::make_unique<Process>(TARKEL_EXE, (root / "run").string(),
                                      std::vector<std::string>{"DISPLAY=" + mDisplay,
                                                               "XDG_RUNTIME_DIR=" + (root / "xdg").string(),
                                                               "SDL_AUDIODRIVER=dummy"},
                                      (root / "out.txt").string(), err);

    // The working copy exists from the start; the world shows once loading is over.
    const fs::path level = root / "Resources" / "CurrentGame" / "LevelWithSpaces.json";
    ASSERT_TRUE(WaitFor(90.0, [&] { return fs::exists(level) || !mGame->Running(); })) << ReadWholeFile(err);
    ASSERT_TRUE(WaitFor(30.0, [&] { return !(mWindow = X("xdotool search --name Tarkel")).empty(); }));
    mWindow.erase(mWindow.find_first_of("\n "));
    X("xdotool windowfocus --sync " + mWindow);
    // The loading screen is black where the world shows grass.
    Picture before;
    ASSERT_TRUE(WaitFor(120.0, [&] { return WorldShows(before = Shot("before")) || !mGame->Running(); }));
    ASSERT_TRUE(mGame->Running()) << ReadWholeFile(err);
    WaitFor(1.0, [&] { return !mGame->Running(); });
    before = Shot("before");
    // Standing still, the world does not move.
    EXPECT_LE(ShiftLeft(before, Shot("still")), 2);

    X("xdotool keydown Right");
    int shift = 0;
    Picture walking;
    // However fast the machine draws, the camera has moved a good way by the time this holds.
    WaitFor(60.0,
            [&]
            {
                walking = Shot("walking");
                shift = walking.mWidth == before.mWidth ? ShiftLeft(before, walking) : 0;
                return shift >= 120;
            });
    X("xdotool keyup Right");
    EXPECT_GE(shift, 120) << "the world scrolled left by " << shift << " pixels";

    // The HUD's portrait, in the top-left corner, stayed where it was.
    long hud = 0;
    const int size = before.mHeight / 10;
    for (int y = before.mHeight / 20; y < before.mHeight / 20 + size; ++y)
        for (int x = before.mWidth / 30; x < before.mWidth / 30 + size; ++x)
            hud += std::abs(before.At(x, y) - walking.At(x, y));
    EXPECT_LT(hud / (size * size), 8);

    mGame->Signal(SIGTERM);
    EXPECT_EQ(mGame->Wait(30.0), 0) << ReadWholeFile(err);
    mGame.reset();
}
} // namespace
