/*
 * Checks that one holder at a time gets the lock for a name, and that it is freed both by normal
 * destruction and by a crash. The fixture points XDG_RUNTIME_DIR at a scratch folder, so a running
 * game cannot disturb the result.
 */
#include "platform/os/SingleInstance.h"

#include "common/ScratchDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Remembers whether the variable existed, since unset and empty are different states to
        // restore.
        mbHadOld = old != nullptr;
        if (mbHadOld)
            mOld = old;
        setenv("XDG_RUNTIME_DIR", mDir.Path().string().c_str(), 1);
    }
    void TearDown() override
    {
        if (mbHadOld)
            setenv("XDG_RUNTIME_DIR", mOld.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    ScratchDir mDir;
    std::string mOld;
    bool mbHadOld = false;
};

TEST_F(SingleInstanceTest, LockFileLivesInTheRuntimeFolder)
{
    EXPECT_EQ(SingleInstance::LockPath("TarkelGame"), (mDir.Path() / "TarkelGame").string());
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstGoes)
{
    {
        SingleInstance first("TarkelGame");
        EXPECT_TRUE(first.IsFirst());
        SingleInstance second("TarkelGame");
        EXPECT_FALSE(second.IsFirst());
        // The lock belongs to the name, so a different name is free.
        SingleInstance other("OtherGame");
        EXPECT_TRUE(other.IsFirst());
    }
    SingleInstance later("TarkelGame");
    EXPECT_TRUE(later.IsFirst());
}

TEST_F(SingleInstanceTest, CrashedHolderNeverBlocksALaterStart)
{
    // The crash needs a process of its own, as it would otherwise end the test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        SingleInstance held("TarkelGame");
        if (held.IsFirst())
            std::abort(); // dies holding the lock, without any clean-up
        // Leaves without running the parent's exit handlers; a normal exit then fails the signal
        // check below.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get the lock";
    SingleInstance next("TarkelGame");
    EXPECT_TRUE(next.IsFirst());
}
} // namespace
