/*
 * Pins which names may be used as paths: ".." is refused only as a whole path part, so
 * "Forest..Old" passes and "a/.." fails, while absolute paths, backslashes, control bytes and the
 * empty name are refused too.
 */
#include "serializer/SafeName.h"

#include <gtest/gtest.h>

TEST(SafeName, NamesStayInsideTheirFolder)
{
    struct Case
    {
        std::string name;
        bool safe;
    };
    // The NUL row passes its length, 5, because without it the string would end at the NUL and be
    // the harmless "nul".
    const Case cases[] = {
        {"LevelWithSpaces", true},
        {"SFX/EmitterHit", true},
        {"Forest..Old", true},
        {"..hidden", true},
        {"", false},
        {"..", false},
        {"../Levels/Testing", false},
        {"a/../../b", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"..\\x", false},
        {std::string("line\nbreak"), false},
        {std::string("nul\0x", 5), false},
        {"tab\tname", false},
        {"del\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeName(c.name), c.safe) << c.name;
}

TEST(SafeName, RefusalIsReportedOnOneLine)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CheckSafeName("bad\nname", "level"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Refused level name: \"bad\\x0aname\"\n");
}
