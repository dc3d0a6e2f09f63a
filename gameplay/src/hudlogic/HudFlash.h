#pragma once

#include "ObjectHandle.h"

// The flash of a HUD bar: for 0.2 s after a reported change, the bar's loss emitter (its first particle
// system) or its gain emitter (the next one of the chain) runs at the bar's end.
struct HudFlashHalf
{
    // The bar, whose first particle system is the loss emitter; a bar that is gone flashes nothing.
    ObjectHandle mBar;
    bool mbRunning = false;
    float mTime = 0.0f;

    static constexpr float kDuration = 0.2f;

    // Restarts the flash with the loss emitter for a change below 0, the gain emitter otherwise (-0 too).
    void Start(float delta);
    // Each frame of the bar: after kDuration every emitter of the chain pauses and the flash stops.
    void Advance(float dt);
};

struct HudFlashRecord
{
    HudFlashHalf mHealth;
    HudFlashHalf mCompanion;
};

// The one record of both bars' flashes.
extern HudFlashRecord HudFlash;

// The hero's health changed by delta: the health bar flashes.
void NotifyPlayerHealthChanged(float delta);
