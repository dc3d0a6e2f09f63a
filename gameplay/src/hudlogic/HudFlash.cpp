/*
 * Keeps the flash state of both bars: a reported change unpauses one emitter and pauses the other,
 * and the bar's own Update then advances the time until the whole chain pauses.
 */
#include "hudlogic/HudFlash.h"

#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"

HudFlashRecord HudFlash;

void HudFlashHalf::Start(float delta)
{
    ParticleSystem* system = mBar.Get<ParticleSystem>();
    if (system == nullptr)
        return;
    mbRunning = true;
    // A change during a flash starts the time over, so the flash lasts longer.
    mTime = 0.0f;
    ParticleSystem* gain = system->NextPartSystem;
    const bool loss = delta < 0.0f;
    system->mbPause = !loss;
    if (gain != nullptr)
        gain->mbPause = loss;
}

void HudFlashHalf::Advance(float dt)
{
    if (!mbRunning)
        return;
    mTime += dt;
    if (mTime < kDuration)
        return;
    for (ParticleSystem* link = mBar.Get<ParticleSystem>(); link != nullptr; link = link->NextPartSystem)
        link->mbPause = true;
    mbRunning = false;
}

void NotifyPlayerHealthChanged(float delta)
{
    HudFlash.mHealth.Start(delta);
}
