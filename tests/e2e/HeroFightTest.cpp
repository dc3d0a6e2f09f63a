// The real executable on a copy of the shipped world with one Galtzagorri placed a few steps west of the
// hero, on an X server of its own: it wakes and runs at him, he turns to it and swings his hammer (x) until
// it dies, and its death shows where a player sees it, as the first tenth of the companion's bar filling
// green on the HUD.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Green pixels at the left end of the companion's bar (the HUD's top left, under the health bar), where a
// charge of one shows.
int GreenInTheBars(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr)
        return -1;
    int count = 0;
    for (int y = height * 96 / 1000; y < height * 118 / 1000; ++y)
        for (int x = width * 78 / 1000; x < width * 109 / 1000; ++x)
        {
            const unsigned char* p = pixels + 3 * (static_cast<size_t>(y) * width + x);
            if (p[1] > p[0] + 40 && p[1] > p[2] + 20 && p[1] > 120)
                ++count;
        }
    stbi_image_free(pixels);
    return count;
}

class HeroFightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path root = mRoot.Path();
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
        fs::remove_all(root / "Resources" / "CurrentGame");
        std::ofstream(root / "Resources" / "Config.txt")
            << "FAST_LOAD = 0\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = LevelWithSpaces\n";
        // The Galtzagorri, an instance of the shipped archetype, in the cell west of the hero's.
        const fs::path cell = root / "Resources/Levels/Grids/LevelWithSpaces/MainArea/-2500_0.json";
        nlohmann::json record = nlohmann::json::parse(std::ifstream(cell));
        record["Archetypes"]["Galtzagorri"].push_back({{"name", "imp"},
                                                       {"Tag", 0},
                                                       {"mSceneSpace", "MainArea"},
                                                       {"mPosition", {{"x", -350.0}, {"y", 20.0}}},
                                                       {"mSortingPos", {{"x", 0.0}, {"y", 0.0}}}});
        std::ofstream(cell) << record.dump(4);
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
    int Green(const std::string& name) const
    {
        const std::string path = (mRoot.Path() / (name + ".png")).string();
        X("import -window " + mWindow + " " + path + " 2>/dev/null");
        return GreenInTheBars(path);
    }

    ScratchDir mRoot;
    std::unique_ptr<Process> mServer;
    std::unique_ptr<Process> mGame;
    std::string mDisplay;
    std::string mWindow;
};

TEST_F(HeroFightTest, TheHeroSwingsAtAGaltzagorriUntilItDiesAndFillsTheCompanionsBar)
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
    // The bars show once loading is over; the companion's is empty.
    ASSERT_TRUE(WaitFor(120.0, [&] { return Green("start") == 0 || !mGame->Running(); }));
    ASSERT_TRUE(mGame->Running()) << ReadWholeFile(err);
    WaitFor(2.0, [&] { return !mGame->Running(); });
    ASSERT_EQ(Green("before"), 0);

    // Face west, then swing as a player would, tap after tap, until the bar shows the kill.
    int green = 0;
    const bool killed = WaitFor(90.0,
                                [&]
                                {
                                    X("xdotool keydown Left sleep 0.05 keyup Left");
                                    X("xdotool keydown x sleep 0.15 keyup x sleep 0.3");
                                    green = Green("fight");
                                    return green > 20 || !mGame->Running();
                                });
    EXPECT_TRUE(killed) << "green pixels in the bars: " << green;
    ASSERT_TRUE(mGame->Running()) << ReadWholeFile(err);

    mGame->Signal(SIGTERM);
    EXPECT_EQ(mGame->Wait(30.0), 0) << ReadWholeFile(err);
    mGame.reset();
}
} // namespace
