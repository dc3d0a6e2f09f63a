// The menus played on the real executable with the shipped Resources, on an X server of the test's own:
// keys typed with xdotool, and the selected entry found on screen by its text colour, which the menus give
// the current box whatever the art looks like.
#include "common/PrivateDisplay.h"
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace fs = std::filesystem;

namespace
{
// Where the selected box's text shows, from the pixels of exactly the selected text colour.
struct Selection
{
    int mCount = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    bool Shown() const { return mCount >= 50; }
};

Selection SelectedText(const PrivateDisplay::Picture& picture)
{
    Selection s;
    double sx = 0.0;
    double sy = 0.0;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
        {
            const unsigned char* p = &picture.mRgb[3 * (static_cast<size_t>(y) * picture.mWidth + x)];
            if (std::abs(p[0] - 255) <= 2 && std::abs(p[1] - 245) <= 2 && std::abs(p[2] - 214) <= 2)
            {
                ++s.mCount;
                sx += x;
                sy += y;
            }
        }
    if (s.mCount > 0)
    {
        s.mX = static_cast<float>(sx / s.mCount);
        s.mY = static_cast<float>(sy / s.mCount);
    }
    return s;
}

// Mean difference of two pictures of one size over a rectangle, in 0..255.
double Difference(const PrivateDisplay::Picture& a, const PrivateDisplay::Picture& b, int x0, int y0, int x1,
                  int y1)
{
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.mRgb.empty())
        return 255.0;
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t i = 3 * (static_cast<size_t>(y) * a.mWidth + x) + c;
                sum += std::abs(static_cast<int>(a.mRgb[i]) - static_cast<int>(b.mRgb[i]));
            }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

class MenuPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDisplay.Ok()) << "Xvfb did not start";
        const fs::path root = mRoot.Path();
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
        fs::remove_all(root / "Resources" / "CurrentGame");
        // Everything loads before the first frame, so the title is the first level a player can use.
        std::ofstream(root / "Resources" / "Config.txt")
            << "FAST_LOAD = 0\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = Testing\n";
        fs::create_directories(root / "run");
        fs::create_directories(root / "xdg");
        fs::permissions(root / "xdg", fs::perms::owner_all);
        mGame = std::make_unique<Process>(
            TARKEL_EXE, (root / "run").string(),
            std::vector<std::string>{"DISPLAY=" + mDisplay.Name(),
                                     "XDG_RUNTIME_DIR=" + (root / "xdg").string(), "SDL_AUDIODRIVER=dummy"},
            (root / "out.txt").string(), (root / "err.txt").string());
        ASSERT_TRUE(WaitFor(60.0, [&] { return !(mWindow = mDisplay.WindowOf(mGame->Pid())).empty(); }))
            << Err();
        mDisplay.Run("xdotool windowfocus --sync " + mWindow);
        ASSERT_TRUE(WaitFor(120.0, [&] { return Now().Shown() || !mGame->Running(); })) << Err();
        ASSERT_TRUE(mGame->Running()) << Err();
    }

    void TearDown() override
    {
        if (mGame != nullptr && mGame->Running())
        {
            mGame->Signal(SIGTERM);
            mGame->Wait(30.0);
        }
    }

    std::string Err() const { return ReadWholeFile((mRoot.Path() / "err.txt").string()); }
    Selection Now() { return SelectedText(mDisplay.Grab(mWindow)); }

    // Taps a direction until the selection moves as expected (a tap can fall between two slow frames).
    template <typename Moved> Selection Move(const std::string& key, Moved moved)
    {
        const Selection before = Now();
        Selection after;
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            mDisplay.Tap(mWindow, key);
            if (WaitFor(3.0, [&] { return moved(before, after = Now()); }))
                return after;
        }
        ADD_FAILURE() << key << " did not move the selection from " << before.mX << ", " << before.mY;
        return after;
    }
    Selection Down()
    {
        return Move("Down",
                    [](const Selection& a, const Selection& b) { return b.Shown() && b.mY > a.mY + 40; });
    }
    Selection Up()
    {
        return Move("Up",
                    [](const Selection& a, const Selection& b) { return b.Shown() && b.mY < a.mY - 40; });
    }
    Selection Right()
    {
        return Move("Right",
                    [](const Selection& a, const Selection& b) { return b.Shown() && b.mX > a.mX + 100; });
    }
    Selection Left()
    {
        return Move("Left",
                    [](const Selection& a, const Selection& b) { return b.Shown() && b.mX < a.mX - 100; });
    }

    // Confirms the current box and waits for the picture the player expects next. The key is held long
    // enough to be seen down by a slow frame; holding it does not confirm twice.
    template <typename Seen> bool Confirm(const std::string& key, Seen seen, double seconds = 30.0)
    {
        mDisplay.Tap(mWindow, key, 0.5);
        return WaitFor(seconds, [&] { return seen(Now()) || !mGame->Running(); });
    }

    std::string WindowSize()
    {
        const std::string info = mDisplay.Run("xwininfo -id " + mWindow);
        std::smatch w;
        std::smatch h;
        static const std::regex width(R"(Width: (\d+))");
        static const std::regex height(R"(Height: (\d+))");
        if (!std::regex_search(info, w, width) || !std::regex_search(info, h, height))
            return std::string();
        return w[1].str() + "x" + h[1].str();
    }

    PrivateDisplay mDisplay;
    ScratchDir mRoot;
    std::unique_ptr<Process> mGame;
    std::string mWindow;
};

TEST_F(MenuPlayTest, StartGameReachesTheWorldAndItsPauseGivesTheMusicBack)
{
    const PrivateDisplay::Picture title = mDisplay.Grab(mWindow);
    const Selection start = SelectedText(title);
    ASSERT_TRUE(Confirm("Return", [](const Selection& s) { return !s.Shown(); })) << Err();
    ASSERT_TRUE(mGame->Running()) << Err();
    // The world, not the title: the picture as a whole changed.
    WaitFor(2.0, [] { return false; });
    const PrivateDisplay::Picture world = mDisplay.Grab(mWindow);
    EXPECT_GT(Difference(title, world, 0, 0, title.mWidth, title.mHeight), 20.0);
    EXPECT_GT(start.mCount, 0);

    // Escape opens the pause menu over the world; its music knob shows the volume of before the pause.
    ASSERT_TRUE(Confirm("Escape", [](const Selection& s) { return s.Shown(); })) << Err();
    const PrivateDisplay::Picture firstPause = mDisplay.Grab(mWindow);
    ASSERT_TRUE(Confirm("Escape", [](const Selection& s) { return !s.Shown(); })) << "resumes";
    WaitFor(1.0, [] { return false; });
    ASSERT_TRUE(Confirm("Escape", [](const Selection& s) { return s.Shown(); })) << "opens again";
    const PrivateDisplay::Picture secondPause = mDisplay.Grab(mWindow);
    // The menu shows the music volume on its knob: after a resume it is the one of before the pause.
    const int w = firstPause.mWidth;
    const int h = firstPause.mHeight;
    EXPECT_LT(Difference(firstPause, secondPause, w / 4, h / 4, 3 * w / 4, 3 * h / 4), 2.0);
}

TEST_F(MenuPlayTest, TheThirdResolutionGivesA1280By720Window)
{
    EXPECT_EQ(WindowSize(), "1600x900");
    const Selection settings = Down();
    // The settings menu starts on its first box, left of the middle.
    ASSERT_TRUE(Confirm("Return", [&](const Selection& s) { return s.Shown() && s.mX < settings.mX - 200; }))
        << Err();
    Right();
    const Selection resolutionBack =
        Confirm("Return", [](const Selection& s) { return s.Shown() && std::abs(s.mX - 800.0f) < 100.0f; })
            ? Now()
            : Selection();
    ASSERT_TRUE(resolutionBack.Shown()) << "the resolution choices open on their Back box";
    Up();
    mDisplay.Tap(mWindow, "Return", 0.5);
    EXPECT_TRUE(WaitFor(20.0, [&] { return WindowSize() == "1280x720"; })) << WindowSize();
}

TEST_F(MenuPlayTest, QuittingThroughTheExitMenuEndsCleanly)
{
    for (int i = 0; i < 4; ++i)
        Down();
    // The question opens with "No" selected, right of the middle.
    ASSERT_TRUE(Confirm("Return", [](const Selection& s) { return s.Shown() && s.mX > 900.0f; })) << Err();
    Left();
    mDisplay.Tap(mWindow, "Return", 0.5);
    EXPECT_EQ(mGame->Wait(30.0), 0) << Err();
    EXPECT_FALSE(fs::exists(mRoot.Path() / "Resources" / "CurrentGame"));
    EXPECT_TRUE(fs::exists(mRoot.Path() / "Resources" / "Levels" / "Testing.json"));
}
} // namespace
