/*
 * Scales the bar by the hero's share of health each frame and moves the flash emitters along with
 * its right end. The left edge and full size stored by Initialize are the fixed base, so the
 * shrinking does not build up from frame to frame.
 */
#include "hudlogic/HealthBar.h"

#include "GameCheck.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/HudFlash.h"
#include "logiccomponents/Health.h"

Health* HealthBar::PlayerHealth() const
{
    return mPlayer.Get<Health>();
}

void HealthBar::Initialize()
{
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    GAME_CHECK(PlayerHealth() != nullptr);
    if (mOwner == nullptr)
        return;
    HudFlash.mHealth.mBar = mOwner->GetHandle();
    mLeft = mOwner->mPosition.x - mOwner->mScale.x / 2.0f;
    mFullSize = mOwner->mScale;
}

void HealthBar::Update()
{
    HudFlash.mHealth.Advance(FrameTime());
    const Health* health = PlayerHealth();
    if (health == nullptr || mOwner == nullptr)
        return;
    // A maximum of 0 has nothing to show a share of.
    const float fraction = health->mHitPoints < 0.0f || health->mMaxHitPoints <= 0.0f
                               ? 0.0f
                               : health->mHitPoints / health->mMaxHitPoints;
    const float width = mFullSize.x * fraction;
    mOwner->mScale.x = width;
    // The position is the bar's centre: with the left edge at 0 and a full width of 200, 25 of 100
    // hit points give a width of 50 and x = 25.
    mOwner->mPosition.x = mLeft + width / 2.0f;
    if (ParticleSystem* loss = mOwner->GetComponent<ParticleSystem>())
    {
        loss->CenterOffset = {width / 2.0f - 2.0f, 0.0f};
        if (ParticleSystem* gain = loss->NextPartSystem)
            gain->CenterOffset = {width / 2.0f + 2.0f, 0.0f};
    }
}
