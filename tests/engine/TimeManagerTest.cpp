/*
 * Tests frame limiting and time reading against a fake clock that moves only when a test advances
 * it or the code under test sleeps. The fixture starts at 5 s with a 60 fps limit, and takes the
 * frame start from that same clock. The measured frame time is therefore just the work a test adds
 * plus the sleep it causes, whatever the load on the machine.
 */
#include "TimeManager.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Microsecond ticks; sleeping advances the counter by exactly the time asked for.
class FakeClock : public Clock
{
public:
    std::uint64_t Counter() override { return mTicks; }
    std::uint64_t Frequency() override { return 1000000; }
    void SleepMs(std::uint32_t ms) override
    {
        mSleeps.push_back(ms);
        // Time slept is part of the frame: 10 ms of work and a 6 ms sleep must read as 16 ms.
        mTicks += std::uint64_t{ms} * 1000;
    }
    void AdvanceMs(double ms) { mTicks += static_cast<std::uint64_t>(ms * 1000.0); }

    std::uint64_t mTicks = 0;
    std::vector<std::uint32_t> mSleeps;
};

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mClock.mTicks = 5000000; // 5 s
        mTime.mClock = &mClock;
        mTime.mTargetFps = 60.0;
        mTime.mbLimitFrames = true;
        // Needs the clock set above. The start must match its 5 s, or the first frame time would
        // include the gap.
        mTime.mFrameStart = mTime.GetTime();
    }

    FakeClock mClock;
    TimeManager mTime;
};

TEST_F(TimeManagerTest, StartsZeroWithTheLimiterOff)
{
    TimeManager fresh;
    EXPECT_FALSE(fresh.mbLimitFrames);
    EXPECT_EQ(fresh.mTargetFps, 0.0);
    EXPECT_EQ(fresh.mDeltaTime, 0.0);
    fresh.mClock = &mClock;
    fresh.LimitFrame();
    EXPECT_TRUE(mClock.mSleeps.empty());
}

struct LimitCase
{
    double frameMs;
    bool limit;
    // An empty list means that SleepMs wasn't called at all, while {0} means one call asking for 0
    // ms.
    std::vector<std::uint32_t> sleeps;
    double deltaMs;
};

void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.frameMs << " ms" << (c.limit ? "" : " unlimited");
}

class LimitFrameTest : public TimeManagerTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(LimitFrameTest, SleepsTheRestOfTheBudget)
{
    const LimitCase& c = GetParam();
    mTime.mbLimitFrames = c.limit;
    mClock.AdvanceMs(c.frameMs);
    mTime.LimitFrame();
    EXPECT_EQ(mClock.mSleeps, c.sleeps);
    EXPECT_NEAR(mTime.mDeltaTime * 1000.0, c.deltaMs, 1e-6);
}

// The budget at 60 fps is 1000 / 60 = 16.667 ms. At 16.2 ms of work 0.467 ms are left, which
// truncates to 0.
INSTANTIATE_TEST_SUITE_P(Frames, LimitFrameTest,
                         ::testing::Values(LimitCase{10.0, true, {6}, 16.0},   // 6.667 ms truncates to 6
                                           LimitCase{16.7, true, {}, 16.7},    // over budget: no sleep
                                           LimitCase{25.0, true, {}, 25.0},    // nothing clamps a long frame
                                           LimitCase{16.2, true, {0}, 16.2},   // under 1 ms left sleeps 0
                                           LimitCase{10.0, false, {}, 10.0})); // limiter off

TEST_F(TimeManagerTest, GetTimeKeepsPrecisionOfLargeCounters)
{
    // The counter is far past 32 bits, and a whole-number division by the frequency would drop the
    // quarter second.
    mClock.mTicks = 1000000ull * 1000000ull + 250000; // a million seconds and a quarter
    EXPECT_DOUBLE_EQ(mTime.GetTime(), 1000000.25);
}
} // namespace
