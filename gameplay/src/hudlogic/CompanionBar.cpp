/*
 * Turns the shared companion charge into a bar width each frame, and drives the bar's flash and
 * the glow of a full charge. Initialize has to see the bar at its full size, since Update computes
 * the width and position from what it stored then.
 */
#include "hudlogic/CompanionBar.h"

#include "GameCheck.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/CompanionCharge.h"
#include "hudlogic/HudFlash.h"

void CompanionBar::Initialize()
{
    GameObject* bars = FindLevelObject("HUDbars");
    mFullEffect = bars != nullptr ? bars->GetHandle() : ObjectHandle();
    GAME_CHECK(mFullEffect.Get<ParticleSystem>() != nullptr);
    ParticleSystem* effect = mFullEffect.Get<ParticleSystem>();
    CompanionCharge.mCharge = 0.0f;
    if (effect != nullptr)
        effect->mbPause = true;
    if (mOwner == nullptr)
        return;
    // Until the bar is registered here, a reported change finds no emitter to flash.
    HudFlash.mCompanion.mBar = mOwner->GetHandle();
    mOrigin = mOwner->mPosition;
    mFullSize = mOwner->mScale;
}

void CompanionBar::Update()
{
    HudFlash.mCompanion.Advance(FrameTime());
    const bool full = CompanionCharge.mCharge >= mMaxCharge;
    if (full)
    {
        CompanionCharge.mCharge = mMaxCharge;
        CompanionCharge.mbChargeFull = true;
    }
    if (ParticleSystem* effect = mFullEffect.Get<ParticleSystem>())
        effect->mbPause = !full;
    if (mOwner == nullptr)
        return;
    // A negative charge shows as an empty bar, its left edge where it always is.
    const float fraction =
        mMaxCharge > 0.0f && CompanionCharge.mCharge > 0.0f ? CompanionCharge.mCharge / mMaxCharge : 0.0f;
    const float width = mFullSize.x * fraction;
    mOwner->mScale.x = width;
    // Half the missing width is taken off x to hold the left edge: a bar 200 wide at x = 100 with
    // charge 5 of 10 becomes 100 wide at x = 50, and its left edge stays at 0.
    mOwner->mPosition.x = mOrigin.x - (mFullSize.x - width) / 2.0f;
    for (ParticleSystem* link = mOwner->GetComponent<ParticleSystem>(); link != nullptr;
         link = link->NextPartSystem)
        link->CenterOffset = {width / 2.0f - 2.0f, 2.0f};
}
