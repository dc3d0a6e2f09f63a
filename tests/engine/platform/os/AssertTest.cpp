/*
 * Checks what TARKEL_ASSERT prints, what text it gives the dialog handler and how the program goes
 * on after each answer. Stub handlers take the place of the dialog and record their calls in two
 * shared variables, which the fixture clears before each test; it removes the handler afterwards.
 */
#include "platform/os/Assert.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string sShownText;
int sShown = 0;

AssertAnswer AnswerIgnore(const char* text)
{
    sShownText = text;
    ++sShown;
    return AssertAnswer::Ignore;
}

AssertAnswer AnswerRetry(const char*)
{
    ++sShown;
    return AssertAnswer::Retry;
}

AssertAnswer AnswerAbort(const char*)
{
    return AssertAnswer::Abort;
}

class AssertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sShown = 0;
        sShownText.clear();
    }
    void TearDown() override { SetAssertDialogHandler(nullptr); }
};

TEST_F(AssertTest, FailedCheckPrintsTheLineAndAsksTheDialog)
{
    SetAssertDialogHandler(AnswerIgnore);
    const void* camera = nullptr;
    ::testing::internal::CaptureStdout();
    // The assertion must stay on the very next line, or the expected line number is wrong.
    const int line = __LINE__ + 1;
    TARKEL_ASSERT(camera != nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string where = "AssertTest.cpp";
    EXPECT_EQ(out, " Expression : camera != nullptr, Failed in file: " + where +
                       " at line: " + std::to_string(line) + "\n");
    EXPECT_EQ(sShownText, "Expression :camera != nullptr, Failed in file: " + where +
                              " In line : " + std::to_string(line));
}

TEST_F(AssertTest, PassingCheckShowsNothingAndRetryWithoutDebuggerGoesOn)
{
    SetAssertDialogHandler(AnswerRetry);
    TARKEL_ASSERT(1 + 1 == 2);
    EXPECT_EQ(sShown, 0);
    ::testing::internal::CaptureStdout();
    TARKEL_ASSERT(1 + 1 == 3);
    ::testing::internal::GetCapturedStdout();
    // Retry neither repeats the check nor asks again: the handler ran once and control came back
    // here.
    EXPECT_EQ(sShown, 1);
}

TEST_F(AssertTest, AbortEndsTheProcessWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exit status keeps only the low eight bits, so -1 is seen as 255. The handler is set
    // inside the block because that runs in the child process.
    EXPECT_EXIT(
        {
            SetAssertDialogHandler(AnswerAbort);
            TARKEL_ASSERT(false);
        },
        ::testing::ExitedWithCode(255), "");
}
} // namespace
