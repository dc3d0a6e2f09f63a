#pragma once

#include <cstdint>

// The high-resolution counter and the millisecond sleep. Virtual so tests can run the frame limiter on a
// clock they control.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::uint64_t Counter();
    virtual std::uint64_t Frequency();
    virtual void SleepMs(std::uint32_t milliseconds);
};

Clock& SystemClock();
