/*
 * Forwards time reading and sleeping to SDL; Counter() differences divided by Frequency() give
 * seconds.
 */
#include "platform/os/Clock.h"

#include <SDL.h>

std::uint64_t Clock::Counter()
{
    return SDL_GetPerformanceCounter();
}

std::uint64_t Clock::Frequency()
{
    return SDL_GetPerformanceFrequency();
}

void Clock::SleepMs(std::uint32_t milliseconds)
{
    SDL_Delay(milliseconds);
}

Clock& SystemClock()
{
    static Clock clock;
    return clock;
}
