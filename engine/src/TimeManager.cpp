/*
 * Turns the clock's counter into seconds and stretches short frames to the target rate;
 * mFrameStart is only read here, so it must already hold the frame's GetTime.
 */
#include "TimeManager.h"

#include "platform/os/Clock.h"

#include <cstdint>

TimeManager::TimeManager() : mClock(&SystemClock()) {}

double TimeManager::GetTime()
{
    const std::uint64_t frequency = mClock->Frequency();
    const std::uint64_t counter = mClock->Counter();
    // Whole seconds apart from the remainder, so a large counter loses no precision.
    const std::uint64_t seconds = counter / frequency;
    const std::uint64_t rest = counter - seconds * frequency;
    return static_cast<double>(seconds) + static_cast<double>(rest) / static_cast<double>(frequency);
}

void TimeManager::LimitFrame()
{
    mDeltaTime = GetTime() - mFrameStart;
    // At 60 fps a 10 ms frame leaves 6.67 ms, cut to a 6 ms sleep; the rate is tested before it
    // divides.
    if (mbLimitFrames && mTargetFps > 0.0 && 1.0 / mTargetFps > mDeltaTime)
        mClock->SleepMs(static_cast<std::uint32_t>((1.0 / mTargetFps - mDeltaTime) * 1000.0));
    mDeltaTime = GetTime() - mFrameStart;
}
