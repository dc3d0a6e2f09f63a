#include "platform/os/FileRead.h"

#include "common/ScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// Whatever stands at the path, both reads answer at once: a FIFO without a writer and a device that never
// ends are refused by their type, never opened for a read that would wait or run on.
TEST(FileReadTest, OnlyRegularFilesAreReadAndEverythingElseIsMissingOrRefused)
{
    ScratchDir dir;
    const fs::path root = dir.Path();
    dir.WriteText("level.json", std::string("{\"a\": 1}\0tail", 13));
    dir.WriteText("empty.json", "");
    fs::create_directories(root / "folder.json");
    ASSERT_EQ(mkfifo((root / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero.json");
    fs::create_symlink("level.json", root / "link.json");
    fs::create_symlink("loop.json", root / "loop.json");
    const struct
    {
        const char* mName;
        FileStatus mStatus;
        const char* mReason;
    } cases[] = {
        {"level.json", FileStatus::Ok, ""},
        {"link.json", FileStatus::Ok, ""},
        {"empty.json", FileStatus::Ok, ""},
        {"absent.json", FileStatus::Missing, ""},
        {"level.json/inner.json", FileStatus::Missing, ""},
        {"folder.json", FileStatus::Refused, "not a regular file (a folder)"},
        {"fifo.json", FileStatus::Refused, "not a regular file (a FIFO)"},
        {"zero.json", FileStatus::Refused, "not a regular file (a device)"},
        {"loop.json", FileStatus::Refused, "Too many levels of symbolic links"},
    };
    for (const auto& c : cases)
    {
        const std::string path = (root / c.mName).string();
        std::string bytes = "stale";
        std::string reason;
        EXPECT_EQ(ReadFileBytes(path, bytes, reason), c.mStatus) << c.mName;
        EXPECT_EQ(reason, c.mReason) << c.mName;
        if (c.mStatus != FileStatus::Ok)
        {
            EXPECT_EQ(bytes, "") << c.mName;
        }
        std::string checked;
        EXPECT_EQ(CheckRegularFile(path, checked), c.mStatus) << c.mName;
        EXPECT_EQ(checked, c.mReason) << c.mName;
    }
    std::string bytes, reason;
    ASSERT_EQ(ReadFileBytes((root / "level.json").string(), bytes, reason), FileStatus::Ok);
    EXPECT_EQ(bytes, std::string("{\"a\": 1}\0tail", 13)) << "every byte, a NUL included";

    // The reporting forms name the path and the reason once, and say nothing of a missing file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadFileOrReport((root / "fifo.json").string(), bytes));
    EXPECT_FALSE(IsRegularFileOrReport((root / "folder.json").string()));
    EXPECT_FALSE(ReadFileOrReport((root / "absent.json").string(), bytes));
    EXPECT_TRUE(IsRegularFileOrReport((root / "level.json").string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              (root / "fifo.json").string() + ": not a regular file (a FIFO); skipped\n" +
                  (root / "folder.json").string() + ": not a regular file (a folder); skipped\n");
}
} // namespace
