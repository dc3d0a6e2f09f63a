/*
 * Checks how configuration text turns into global settings. The fixture puts the globals back to
 * known values and registers the keys, Read feeds text to Config::ReadLines while catching stderr,
 * and Current gathers the seven flags into one value that can be compared. A table of cases drives
 * the line rules through one parameterised test. The remaining tests cover the second text
 * setting, the order of the key table and loading from a real or missing file.
 */
#include "Config.h"

#include "common/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
struct Flags
{
    // The order matters: Current, kDefaults and the braces in kCases fill these fields by
    // position. Seven bools in another order would still compile and compare the wrong settings.
    bool fastLoad, checkGl, editor, leak, debugLines, vsync, fullScreen;
};

Flags Current()
{
    return {FAST_LOAD, CHECK_GL_ERROR, EDITOR, LEAK_CHECKING, DEBUG_LINES, VSYNC, FULL_SCREEN};
}

bool operator==(const Flags& a, const Flags& b)
{
    return a.fastLoad == b.fastLoad && a.checkGl == b.checkGl && a.editor == b.editor && a.leak == b.leak &&
           a.debugLines == b.debugLines && a.vsync == b.vsync && a.fullScreen == b.fullScreen;
}

// Has to agree with the values SetUp assigns, since cases that expect no flag change compare
// against it.
constexpr Flags kDefaults = {true, false, true, false, false, true, true};

class ConfigTest : public ::testing::Test
{
protected:
    // The settings are globals that outlive a test, so they are put back here before the next one
    // reads them. FileIsReadAndMissingFileKeepsDefaults also calls this halfway through to start
    // afresh.
    void SetUp() override
    {
        FAST_LOAD = true;
        CHECK_GL_ERROR = false;
        EDITOR = true;
        LEAK_CHECKING = false;
        DEBUG_LINES = false;
        VSYNC = true;
        FULL_SCREEN = true;
        STARTING_LEVEL.clear();
        SPINE_DATA.clear();
        Config::RegisterKeys();
    }

    // Reads the text and returns what was echoed on stderr.
    std::string Read(const std::string& text)
    {
        std::istringstream in(text);
        ::testing::internal::CaptureStderr();
        Config::ReadLines(in);
        return ::testing::internal::GetCapturedStderr();
    }
};

struct LineCase
{
    const char* name;
    const char* text;
    const char* echo;
    // The state after the whole text was read, so a case with several lines shows the last value
    // of a flag while echo shows the steps in between.
    Flags flags;
    const char* startingLevel;
};

// A flag line sets its flag when a 1 stands anywhere in it, so "10" and "0 # was 1" both set,
// while "true" has no 1 and clears. Text settings start two characters after the equals sign: "=
// Level1" gives "Level1", "=Testing" loses its T, and "=X" has nothing left and gives an empty
// string. Text settings echo nothing.
const LineCase kCases[] = {
    {"zero clears",
     "FULL_SCREEN = 0",
     "FULL_SCREEN has been set to 0\n",
     {true, false, true, false, false, true, false},
     ""},
    {"one in ten sets",
     "DEBUG_LINES = 10",
     "DEBUG_LINES has been set to 1\n",
     {true, false, true, false, true, true, true},
     ""},
    {"one in a comment sets",
     "LEAK_CHECKING = 0 # was 1",
     "LEAK_CHECKING has been set to 1\n",
     {true, false, true, true, false, true, true},
     ""},
    {"the word true clears",
     "EDITOR = true",
     "EDITOR has been set to 0\n",
     {true, false, false, false, false, true, true},
     ""},
    {"no equals still sets",
     "CHECK_GL_ERROR 1",
     "CHECK_GL_ERROR has been set to 1\n",
     {true, true, true, false, false, true, true},
     ""},
    {"several flags in table order",
     "VSYNC EDITOR FAST_LOAD = 0",
     "EDITOR has been set to 0\nFAST_LOAD has been set to 0\nVSYNC has been set to 0\n",
     {false, false, false, false, false, false, true},
     ""},
    {"later lines win",
     "EDITOR = 0\nEDITOR = 1\nVSYNC = 1\nVSYNC = 0",
     "EDITOR has been set to 0\nEDITOR has been set to 1\nVSYNC has been set to 1\nVSYNC has been set to 0\n",
     {true, false, true, false, false, false, true},
     ""},
    {"level name two after equals", "STARTING_LEVEL = Level1", "", kDefaults, "Level1"},
    {"trailing blank kept", "STARTING_LEVEL = Testing ", "", kDefaults, "Testing "},
    {"no blank after equals loses one character", "STARTING_LEVEL =Testing", "", kDefaults, "esting"},
    {"carriage return dropped",
     "STARTING_LEVEL = Testing\r\nFULL_SCREEN = 0\r\n",
     "FULL_SCREEN has been set to 0\n",
     {true, false, true, false, false, true, false},
     "Testing"},
    {"equals last gives empty", "STARTING_LEVEL = Old\nSTARTING_LEVEL =", "", kDefaults, ""},
    {"equals second last gives empty", "STARTING_LEVEL = Old\nSTARTING_LEVEL =X", "", kDefaults, ""},
    {"no equals gives empty", "STARTING_LEVEL = Old\nSTARTING_LEVEL", "", kDefaults, ""},
    {"no key changes nothing", "nothing to see 1\n\n= 1", "", kDefaults, ""},
};

class ConfigLineTest : public ConfigTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(ConfigLineTest, SetsFlagsAndEchoes)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(Read(c.text), c.echo);
    EXPECT_TRUE(Current() == c.flags);
    EXPECT_EQ(STARTING_LEVEL, c.startingLevel);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LineCase>& info)
                         {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "zero clears" becomes "zero_clears". Two case names that differ
                             // just in punctuation would collide.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(ConfigTest, SpineDataTakenLikeTheLevelName)
{
    EXPECT_EQ(Read("SPINE_DATA = ../Resources/SpineData.json"), "");
    EXPECT_EQ(SPINE_DATA, "../Resources/SpineData.json");
    EXPECT_EQ(STARTING_LEVEL, "");
}

// This order decides the echo when one line names several flags: "VSYNC EDITOR FAST_LOAD = 0"
// reports EDITOR, FAST_LOAD, then VSYNC.
TEST_F(ConfigTest, KeyTableIsSortedByKey)
{
    std::vector<std::string> keys;
    for (const auto& entry : Config::Keys())
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"CHECK_GL_ERROR", "DEBUG_LINES", "EDITOR", "FAST_LOAD",
                                              "FULL_SCREEN", "LEAK_CHECKING", "VSYNC"}));
}

TEST_F(ConfigTest, FileIsReadAndMissingFileKeepsDefaults)
{
    ScratchDir dir;
    const std::string path = (dir.Path() / "Config.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path) << "EDITOR = 0\r\nSTARTING_LEVEL = Testing\r\n";
    ::testing::internal::CaptureStderr();
    Config::Load(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "EDITOR has been set to 0\n");
    EXPECT_FALSE(EDITOR);
    EXPECT_EQ(STARTING_LEVEL, "Testing");

    // Undoes the first load. Without it EDITOR would still be false and the comparison with
    // kDefaults would fail for the wrong reason.
    SetUp();
    ::testing::internal::CaptureStderr();
    Config::Load((dir.Path() / "Missing.txt").string());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Missing.txt"), std::string::npos);
    EXPECT_TRUE(Current() == kDefaults);
    EXPECT_EQ(STARTING_LEVEL, "");
}
} // namespace
