// The real executable on a copy of a small fixture Resources tree, under the test run's X server: what a
// player sees at start, while running, and at exit, and what a second start does.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <utility>

#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace
{
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        const fs::path root = mRoot.Path();
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "tests/fixtures/minimal/Resources", root / "Resources",
                 fs::copy_options::recursive);
        fs::create_directories(root / "run");
        fs::create_directories(root / "xdg");
        fs::permissions(root / "xdg", fs::perms::owner_all);
        // Our own runtime folder, so tests running side by side are not each other's second instance.
        mEnv = {"XDG_RUNTIME_DIR=" + (root / "xdg").string(), "SDL_AUDIODRIVER=dummy"};
    }

    std::unique_ptr<Process> Start(const std::string& tag)
    {
        const fs::path root = mRoot.Path();
        return std::make_unique<Process>(TARKEL_EXE, (root / "run").string(), mEnv,
                                         (root / (tag + ".out")).string(), (root / (tag + ".err")).string());
    }

    std::string Err(const std::string& tag)
    {
        return ReadWholeFile((mRoot.Path() / (tag + ".err")).string());
    }
    fs::path CurrentGame() const { return fs::path(mRoot.Path()) / "Resources" / "CurrentGame"; }

    // The id and the geometry ("1600x900") of the window titled "Tarkel" that the process owns, or empty.
    static std::pair<std::string, std::string> FindWindow(pid_t pid)
    {
        const std::string tree = RunCommand("xwininfo -root -tree 2>/dev/null");
        static const std::regex line(R"re((0x[0-9a-f]+) "Tarkel":.*\s(\d+x\d+)\+)re");
        for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it)
        {
            const std::string owner = RunCommand("xprop -id " + (*it)[1].str() + " _NET_WM_PID 2>/dev/null");
            if (owner.find("= " + std::to_string(pid)) != std::string::npos)
                return {(*it)[1].str(), (*it)[2].str()};
        }
        return {};
    }
    static std::string WindowSize(pid_t pid) { return FindWindow(pid).second; }

    // What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
    static bool AskToClose(const std::string& windowId)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = std::stoul(windowId, nullptr, 16);
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
        XCloseDisplay(display);
        return sent;
    }

    ScratchDir mRoot;
    std::vector<std::string> mEnv;
};

TEST_F(StartupTest, RunsOneInstanceWithAWindowAndCleansUpOnSigterm)
{
    auto first = Start("first");
    std::string size;
    ASSERT_TRUE(
        WaitFor(60.0, [&] { return !(size = WindowSize(first->Pid())).empty() || !first->Running(); }))
        << Err("first");
    ASSERT_TRUE(first->Running()) << Err("first");
    EXPECT_EQ(size, "1600x900");

    // The configuration echo, line by line, and the working copy of the levels while it runs.
    EXPECT_NE(Err("first").find("FAST_LOAD has been set to 1\nEDITOR has been set to 0\n"
                                "FULL_SCREEN has been set to 0\nVSYNC has been set to 0\n"),
              std::string::npos)
        << Err("first");
    EXPECT_TRUE(fs::exists(CurrentGame() / "Sample.json"));
    EXPECT_TRUE(fs::exists(CurrentGame() / "Grids" / "Sample" / "0_0.json"));

    // A second start returns at once and leaves the first one's working copy alone.
    auto second = Start("second");
    EXPECT_EQ(second->Wait(20.0), 0);
    EXPECT_EQ(Err("second"), "");
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(fs::exists(CurrentGame() / "Sample.json"));

    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(30.0), 0) << Err("first");
    EXPECT_FALSE(fs::exists(CurrentGame()));
    EXPECT_TRUE(fs::exists(fs::path(mRoot.Path()) / "Resources" / "Levels" / "Sample.json"));
}

TEST_F(StartupTest, KilledInstanceDoesNotBlockTheNextStart)
{
    auto first = Start("first");
    ASSERT_TRUE(WaitFor(60.0, [&] { return fs::exists(CurrentGame()) || !first->Running(); }));
    first->Signal(SIGKILL);
    EXPECT_EQ(first->Wait(10.0), -2);

    // The leftover working copy is copied over, and the new run owns the window.
    auto next = Start("next");
    ASSERT_TRUE(WaitFor(60.0, [&] { return !WindowSize(next->Pid()).empty() || !next->Running(); }))
        << Err("next");
    EXPECT_TRUE(next->Running()) << Err("next");
    next->Signal(SIGTERM);
    EXPECT_EQ(next->Wait(30.0), 0);
    EXPECT_FALSE(fs::exists(CurrentGame()));
}

TEST_F(StartupTest, ClosingTheWindowEndsTheGameNormally)
{
    auto game = Start("close");
    std::string id;
    ASSERT_TRUE(
        WaitFor(60.0, [&] { return !(id = FindWindow(game->Pid()).first).empty() || !game->Running(); }))
        << Err("close");
    ASSERT_TRUE(AskToClose(id));
    EXPECT_EQ(game->Wait(30.0), 0) << Err("close");
    EXPECT_FALSE(fs::exists(CurrentGame()));
    EXPECT_TRUE(fs::exists(fs::path(mRoot.Path()) / "Resources" / "Levels" / "Sample.json"));
}

TEST_F(StartupTest, StartsSilentlyWithoutASoundDevice)
{
    mEnv.push_back("SDL_AUDIODRIVER=no_such_driver");
    auto game = Start("silent");
    ASSERT_TRUE(WaitFor(60.0, [&] { return !WindowSize(game->Pid()).empty() || !game->Running(); }))
        << Err("silent");
    EXPECT_TRUE(game->Running()) << Err("silent");
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(30.0), 0);
    // Said once, with SDL's reason.
    std::istringstream lines(Err("silent"));
    std::vector<std::string> sound;
    for (std::string line; std::getline(lines, line);)
        if (line.find("audio") != std::string::npos || line.find("sound") != std::string::npos)
            sound.push_back(line);
    ASSERT_EQ(sound.size(), 1u) << Err("silent");
    EXPECT_NE(sound[0].find("without sound: "), std::string::npos) << sound[0];
    EXPECT_NE(sound[0].find("no_such_driver"), std::string::npos) << sound[0];
}
} // namespace
