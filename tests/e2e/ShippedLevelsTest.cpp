// Every shipped level, run by the real executable on a copy of the shipped Resources for a few frames:
// no error line may appear on its error stream.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
class ShippedLevelRun : public ::testing::TestWithParam<const char*>
{
};

// Lines that mean something went wrong; the configuration echo and other notes are not errors.
bool IsErrorLine(const std::string& line)
{
    for (const char* mark : {"Could not", "Error", "error", "Unable", "Refused", "json.exception", "FAILED"})
        if (line.find(mark) != std::string::npos)
            return true;
    return false;
}

TEST_P(ShippedLevelRun, RunsWithoutAnErrorLine)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ScratchDir root;
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root.Path() / "Resources",
             fs::copy_options::recursive);
    fs::remove_all(root.Path() / "Resources" / "CurrentGame");
    std::ofstream(root.Path() / "Resources" / "Config.txt")
        << "FAST_LOAD = 0\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = " << GetParam() << "\n";
    fs::create_directories(root.Path() / "run");
    fs::create_directories(root.Path() / "xdg");
    fs::permissions(root.Path() / "xdg", fs::perms::owner_all);
    const std::string err = (root.Path() / "err.txt").string();
    Process game(TARKEL_EXE, (root.Path() / "run").string(),
                 {"XDG_RUNTIME_DIR=" + (root.Path() / "xdg").string(), "SDL_AUDIODRIVER=dummy"},
                 (root.Path() / "out.txt").string(), err);

    const fs::path level = root.Path() / "Resources" / "CurrentGame" / (std::string(GetParam()) + ".json");
    ASSERT_TRUE(WaitFor(60.0, [&] { return fs::exists(level) || !game.Running(); }));
    // Some frames of the level itself.
    WaitFor(3.0, [&] { return !game.Running(); });
    ASSERT_TRUE(game.Running()) << ReadWholeFile(err);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30.0), 0);

    std::istringstream lines(ReadWholeFile(err));
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(IsErrorLine(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelRun,
                         ::testing::Values("Halvern_Logo", "Testing", "SettingsLevel", "LevelWithSpaces"));
} // namespace
