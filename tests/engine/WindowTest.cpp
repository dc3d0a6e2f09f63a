/*
 * Checks how a window size becomes the largest 16:9 picture that fits, and the share of each axis
 * that the picture takes up.
 */
#include "Window.h"

#include <gtest/gtest.h>

namespace
{
struct LetterboxCase
{
    int width, height;
    float boxWidth, boxHeight, scaleX, scaleY;
};

void PrintTo(const LetterboxCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height;
}

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase>
{
};

TEST_P(LetterboxTest, FitsTheReferencePicture)
{
    const LetterboxCase& c = GetParam();
    Window window; // no SDL window: only the arithmetic runs
    window.SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(window.mWidth, static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(window.mHeight, static_cast<float>(c.height));
    EXPECT_NEAR(window.mLetterbox.mDimensions.x, c.boxWidth, 1e-3);
    EXPECT_NEAR(window.mLetterbox.mDimensions.y, c.boxHeight, 1e-3);
    // The box stays at the origin even when the picture is smaller than the window.
    EXPECT_EQ(window.mLetterbox.mPos, Vec2(0.0f, 0.0f));
    EXPECT_NEAR(window.mScaleX, c.scaleX, 1e-4);
    EXPECT_NEAR(window.mScaleY, c.scaleY, 1e-4);
}

// The tighter axis decides. At 1920x1200 the width gives a height of 1920 * 9 / 16 = 1080, and
// 1080 / 1200 = 0.9. At 2560x1080 the height gives a width of 1920, and 1920 / 2560 = 0.75.
INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxTest,
                         ::testing::Values(LetterboxCase{1600, 900, 1600, 900, 1, 1},
                                           LetterboxCase{1920, 1200, 1920, 1080, 1, 0.9f},
                                           LetterboxCase{1080, 1920, 1080, 607.5f, 1, 0.3164f},
                                           LetterboxCase{2560, 1080, 1920, 1080, 0.75f, 1},
                                           LetterboxCase{1280, 720, 1280, 720, 1, 1}));
} // namespace
