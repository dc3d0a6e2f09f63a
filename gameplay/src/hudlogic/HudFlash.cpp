#include "hudlogic/HudFlash.h"

#include "graphics/particles/ParticleSystem.h"

HudFlashRecord HudFlash;

void HudFlashHalf::Start(float delta)
{
    if (mSystem == nullptr)
        return;
    mbRunning = true;
    mTime = 0.0f;
    ParticleSystem* gain = mSystem->NextPartSystem;
    const bool loss = delta < 0.0f;
    mSystem->mbPause = !loss;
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
    for (ParticleSystem* link = mSystem; link != nullptr; link = link->NextPartSystem)
        link->mbPause = true;
    mbRunning = false;
}

void NotifyPlayerHealthChanged(float delta)
{
    HudFlash.mHealth.Start(delta);
}
