/*
 * Takes the levels through their working copy on real folders: shipped levels are copied into
 * CurrentGame, edits are copied back, and the copy is then removed. Each test starts from a new
 * tree with one level file and one grid cell, and runs from run/ because the serializer reaches
 * the folders through ../Resources. Copying merges into what is already there, and a source that
 * is missing or holds odd entries is reported on stderr without ending the run.
 */
#include "serializer/Serializer.h"

#include "common/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// A file that is missing or cannot be opened reads as "", so the comparison fails with a clear
// message and nothing is thrown.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run folder beside Resources/, as the game runs.
class WorkingCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mResources = fs::path(mRoot.Path()) / "Resources";
        fs::create_directories(mResources / "Levels" / "Grids" / "Level");
        fs::create_directories(fs::path(mRoot.Path()) / "run");
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before any copy starts.
        std::ofstream(mResources / "Levels" / "Level.json") << "new";
        std::ofstream(mResources / "Levels" / "Grids" / "Level" / "0_0.json") << "cell";
        mCwd = std::make_unique<ScopedWorkingDir>((fs::path(mRoot.Path()) / "run").string());
    }

    ScratchDir mRoot;
    fs::path mResources;
    // Held by pointer because it can only be made in SetUp, once run/ exists. Declared after
    // mRoot, it is also destroyed before it.
    std::unique_ptr<ScopedWorkingDir> mCwd;
    Serializer mSerializer;
};

TEST_F(WorkingCopyTest, CopyOverwritesKeepsLeftoversAndRemoveDeletesAll)
{
    const fs::path current = mResources / "CurrentGame";
    fs::create_directories(current);
    std::ofstream(current / "Level.json") << "old";
    std::ofstream(current / "Leftover.json") << "kept";

    mSerializer.CopyLevelsToCurrentGame();
    EXPECT_EQ(ReadFile(current / "Level.json"), "new");
    EXPECT_EQ(ReadFile(current / "Grids" / "Level" / "0_0.json"), "cell");
    EXPECT_EQ(ReadFile(current / "Leftover.json"), "kept");

    // Opening the stream empties the file first, so "edited" replaces the copied "new".
    std::ofstream(current / "Level.json") << "edited";
    mSerializer.CopyCurrentGameToLevels();
    EXPECT_EQ(ReadFile(mResources / "Levels" / "Level.json"), "edited");

    mSerializer.RemoveCurrentGame();
    EXPECT_FALSE(fs::exists(current));
    // Removal takes the working copy only; the shipped levels stay.
    EXPECT_TRUE(fs::exists(mResources / "Levels" / "Level.json"));
}

// A FIFO or a device among the levels stopped the copy half-way, leaving the run without its grids.
TEST_F(WorkingCopyTest, WhatIsNeitherFileNorFolderIsSkippedAndTheRestIsCopied)
{
    // One FIFO at the top and one in a nested folder, as the copy has to carry on past such an
    // entry at either depth.
    ASSERT_EQ(mkfifo((mResources / "Levels" / "Aaa.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((mResources / "Levels" / "Grids" / "Level" / "-2500_0.json").c_str(), 0600), 0);
    std::ofstream(mResources / "Levels" / "Grids" / "Level" / "2500_0.json") << "east";
    ::testing::internal::CaptureStderr();
    mSerializer.CopyLevelsToCurrentGame();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const fs::path current = mResources / "CurrentGame";
    for (const char* skipped : {"Levels/Aaa.json", "Levels/Grids/Level/-2500_0.json"})
    {
        EXPECT_NE(err.find(std::string(skipped) + ": neither a regular file nor a folder"), std::string::npos)
            << err;
    }
    EXPECT_EQ(ReadFile(current / "Level.json"), "new");
    EXPECT_EQ(ReadFile(current / "Grids" / "Level" / "0_0.json"), "cell");
    EXPECT_EQ(ReadFile(current / "Grids" / "Level" / "2500_0.json"), "east");
    EXPECT_FALSE(fs::exists(current / "Aaa.json"));
    mSerializer.RemoveCurrentGame();
    EXPECT_FALSE(fs::exists(current));
}

TEST_F(WorkingCopyTest, MissingLevelsFolderIsReportedAndTheRunGoesOn)
{
    fs::remove_all(mResources / "Levels");
    ::testing::internal::CaptureStderr();
    mSerializer.CopyLevelsToCurrentGame();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../Resources/Levels"), std::string::npos) << err;
    // Checks for the level file and not the folder, so it does not matter whether an empty
    // CurrentGame was created.
    EXPECT_FALSE(fs::exists(mResources / "CurrentGame" / "Level.json"));
    mSerializer.RemoveCurrentGame(); // nothing to remove is fine
}
} // namespace
