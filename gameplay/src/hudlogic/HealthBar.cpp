#include "hudlogic/HealthBar.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/HudFlash.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"

void HealthBar::Initialize()
{
    GameObject* player = FindLevelObject("player");
    mPlayerHealth = player != nullptr ? player->GetComponent<Health>() : nullptr;
    TARKEL_ASSERT(mPlayerHealth != nullptr);
    if (mOwner == nullptr)
        return;
    HudFlash.mHealth.mSystem = mOwner->GetComponent<ParticleSystem>();
    mLeft = mOwner->mPosition.x - mOwner->mScale.x / 2.0f;
    mFullSize = mOwner->mScale;
}

void HealthBar::Update()
{
    HudFlash.mHealth.Advance(FrameTime());
    if (mPlayerHealth == nullptr || mOwner == nullptr)
        return;
    const float health = mPlayerHealth->mHitPoints;
    const float maximum = mPlayerHealth->mMaxHitPoints;
    // A maximum of 0 has nothing to show a share of.
    const float fraction = health < 0.0f || maximum <= 0.0f ? 0.0f : health / maximum;
    const float width = mFullSize.x * fraction;
    mOwner->mScale.x = width;
    mOwner->mPosition.x = mLeft + width / 2.0f;
    if (ParticleSystem* loss = mOwner->GetComponent<ParticleSystem>())
    {
        loss->CenterOffset = {width / 2.0f - 2.0f, 0.0f};
        if (ParticleSystem* gain = loss->NextPartSystem)
            gain->CenterOffset = {width / 2.0f + 2.0f, 0.0f};
    }
}

void HealthBar::Shutdown()
{
    if (mOwner != nullptr && HudFlash.mHealth.mSystem == mOwner->GetComponent<ParticleSystem>())
        HudFlash.mHealth = HudFlashHalf();
    ILogic::Shutdown();
}
