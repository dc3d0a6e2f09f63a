#pragma once

#include "Singleton.h"

class Clock;
class ISystem;

// The engine clock: frame start, frame time and the sleep that holds frames to the target rate.
class TimeManager
{
public:
    TimeManager();
    virtual ~TimeManager() = default;
    static TimeManager** GetInstance() { return SingletonAddress<TimeManager>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Seconds on the performance counter.
    double GetTime();
    // Measures the frame, sleeps the rest of its budget when limiting, and measures again.
    void LimitFrame();

    bool mbLimitFrames = false;
    double mTargetFps = 0.0;
    double mFrameStart = 0.0;
    double mDeltaTime = 0.0;

    // The counter and sleep in use; tests point it at a clock of their own.
    Clock* mClock;
};
