/*
 * Checks that a file is either replaced completely or left as it was, with nothing else remaining
 * in the folder. Each failure returns false and names the path on stderr; the cases are a missing
 * folder, a folder in the target's place, and a value that cannot be turned into JSON text.
 */
#include "serializer/AtomicWrite.h"

#include "common/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(AtomicWrite, ReplacesTheTargetAndLeavesNothingBeside)
{
    ScratchDir dir;
    const std::string path = dir.WriteText("a.json", "old");
    ASSERT_TRUE(WriteJsonAtomic(path, nlohmann::json({{"b", 1}, {"a", {{"x", 2.5}}}})));
    // The keys come out sorted although "b" was given first, with four spaces of indent and a
    // final line break.
    EXPECT_EQ(ReadFile(path), "{\n    \"a\": {\n        \"x\": 2.5\n    },\n    \"b\": 1\n}\n");
    // Only the target may be there: a temporary file left over would make it two.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(AtomicWrite, FailuresAreReportedWithThePathAndKeepTheOldFile)
{
    ScratchDir dir;
    const std::string missing = (dir.Path() / "no" / "such" / "folder.json").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomic(missing, "x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write " + missing), std::string::npos);

    // A folder where the file should be: the rename fails, for root too.
    const fs::path blocked = dir.Path() / "blocked.json";
    // The content keeps the folder from being empty, so replacing it would lose something; the
    // check below finds it intact.
    fs::create_directories(blocked / "inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomic(blocked.string(), "x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write " + blocked.string()),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary left behind

    // Invalid UTF-8 cannot be written as JSON: nothing replaces the good file.
    const std::string good = dir.WriteText("good.json", "{}");
    testing::internal::CaptureStderr();
    // The bytes ff and fe never occur in UTF-8, so the library throws while making the text. The
    // caller sees false instead of the exception.
    EXPECT_FALSE(WriteJsonAtomic(good, nlohmann::json({{"name", std::string("\xff\xfe")}})));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write " + good), std::string::npos);
    EXPECT_EQ(ReadFile(good), "{}");
}
