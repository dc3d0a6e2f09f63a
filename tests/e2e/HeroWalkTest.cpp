// The real executable on a copy of the shipped world, on an X server of its own (so no other test's window
// covers it or takes its keys): holding the right arrow walks the hero, and the camera goes with him, so the
// world scrolls left under a HUD that stays put.
#include "common/GameOnScratch.h"

#include <climits>
#include <cstdlib>

namespace
{
using Picture = GreyPicture;

// Mean difference of a block of a, at (x, y), and the same block of b moved left by shift.
long BlockDifference(const Picture& a, const Picture& b, int x, int y, int width, int height, int shift)
{
    long sum = 0;
    for (int j = y; j < y + height; j += 2)
        for (int i = x; i < x + width; i += 2)
            sum += std::abs(a.At(i, j) - b.At(i - shift, j));
    return sum / ((width / 2) * (height / 2));
}

// How far the world moved left from a to b, in pixels (0 to two fifths of the width), read from a band
// below the hero's path, so the hero himself never crosses it.
int ShiftLeft(const Picture& a, const Picture& b)
{
    const int x = a.mWidth * 9 / 20;
    const int width = a.mWidth * 2 / 5;
    const int y = a.mHeight * 31 / 50;
    const int height = a.mHeight * 23 / 100;
    int best = 0;
    long bestDifference = LONG_MAX;
    for (int shift = 0; shift <= a.mWidth * 2 / 5; shift += 2)
    {
        const long difference = BlockDifference(a, b, x, y, width, height, shift);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = shift;
        }
    }
    return best;
}

// The world is on screen: the band below the hero is not the loading screen's black.
bool WorldShows(const Picture& picture)
{
    if (picture.mWidth == 0)
        return false;
    long sum = 0;
    const int y = picture.mHeight * 3 / 4;
    for (int x = 0; x < picture.mWidth; ++x)
        sum += picture.At(x, y);
    return sum / picture.mWidth > 20;
}

class HeroWalkTest : public GameOnScratchTest
{
};

TEST_F(HeroWalkTest, HoldingAnArrowWalksTheHeroAndTheCameraGoesWithHim)
{
    // The world shows once loading is over.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The loading screen is black where the world shows grass.
    Picture before;
    ASSERT_TRUE(WaitFor(120.0, [&] { return WorldShows(before = Shot("before")) || !mGame->Running(); }));
    ASSERT_TRUE(mGame->Running()) << GameErrors();
    WaitFor(1.0, [&] { return !mGame->Running(); });
    before = Shot("before");
    // Standing still, the world does not move.
    EXPECT_LE(ShiftLeft(before, Shot("still")), 2);

    X("xdotool keydown Right");
    int shift = 0;
    Picture walking;
    // However fast the machine draws, the camera has moved a good way by the time this holds.
    WaitFor(60.0,
            [&]
            {
                walking = Shot("walking");
                shift = walking.mWidth == before.mWidth ? ShiftLeft(before, walking) : 0;
                return shift >= 120;
            });
    X("xdotool keyup Right");
    EXPECT_GE(shift, 120) << "the world scrolled left by " << shift << " pixels";

    // The HUD's portrait, in the top-left corner, stayed where it was.
    long hud = 0;
    const int size = before.mHeight / 10;
    for (int y = before.mHeight / 20; y < before.mHeight / 20 + size; ++y)
        for (int x = before.mWidth / 30; x < before.mWidth / 30 + size; ++x)
            hud += std::abs(before.At(x, y) - walking.At(x, y));
    EXPECT_LT(hud / (size * size), 8);

    StopGame();
}
} // namespace
