// Every shipped level, run by the real executable on a copy of the shipped Resources for a few seconds with
// CHECK_GL_ERROR set: nothing but the engine's notes may appear on its output and error streams.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
class ShippedLevelRun : public ::testing::TestWithParam<const char*>
{
};

// The notes a clean run prints: the configuration echo, the shader files as they compile, and the logic
// count of each level that ends. Every other line (an error of the engine, a skeleton's message, a "GL_"
// error) fails the run.
bool IsNote(const std::string& line)
{
    static const std::regex notes(R"(([A-Z_]+ has been set to [01])|)"
                                  R"((\.\./+Resources/+Shaders/+\w+/+\w+\.(vert|frag))|)"
                                  R"((Logic Component Count on manager shutdown: \d+))");
    return line.empty() || std::regex_match(line, notes);
}

int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

constexpr const char* kLevelEnded = "Logic Component Count on manager shutdown";

TEST_P(ShippedLevelRun, RunsWithoutAnErrorLine)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ScratchDir root;
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root.Path() / "Resources",
             fs::copy_options::recursive);
    fs::remove_all(root.Path() / "Resources" / "CurrentGame");
    std::ofstream(root.Path() / "Resources" / "Config.txt")
        << "FAST_LOAD = 1\nCHECK_GL_ERROR = 1\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = "
        << GetParam() << "\n";
    fs::create_directories(root.Path() / "run");
    fs::create_directories(root.Path() / "xdg");
    fs::permissions(root.Path() / "xdg", fs::perms::owner_all);
    const std::string out = (root.Path() / "out.txt").string();
    const std::string err = (root.Path() / "err.txt").string();
    Process game(TARKEL_EXE, (root.Path() / "run").string(),
                 {"XDG_RUNTIME_DIR=" + (root.Path() / "xdg").string(), "SDL_AUDIODRIVER=dummy"}, out, err);

    // The loading screen's pass and the loading phase's level have ended: the starting level runs.
    ASSERT_TRUE(
        WaitFor(120.0, [&] { return CountOf(ReadWholeFile(err), kLevelEnded) >= 2 || !game.Running(); }))
        << ReadWholeFile(err);
    ASSERT_TRUE(game.Running()) << ReadWholeFile(err);
    // Some seconds of its frames.
    WaitFor(3.0, [&] { return !game.Running(); });
    ASSERT_TRUE(game.Running()) << ReadWholeFile(err);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(60.0), 0) << ReadWholeFile(err);
    EXPECT_EQ(CountOf(ReadWholeFile(err), kLevelEnded), 3) << "the level ran to its normal end";
    EXPECT_FALSE(fs::exists(root.Path() / "Resources" / "CurrentGame"));

    for (const std::string& path : {out, err})
    {
        std::istringstream lines(ReadWholeFile(path));
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(IsNote(line)) << path << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelRun,
                         ::testing::Values("Halvern_Logo", "Testing", "SettingsLevel", "LevelWithSpaces"));
} // namespace
