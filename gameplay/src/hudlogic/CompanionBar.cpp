#include "hudlogic/CompanionBar.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/CompanionCharge.h"
#include "hudlogic/HudFlash.h"
#include "platform/os/Assert.h"

void CompanionBar::Initialize()
{
    GameObject* bars = FindLevelObject("HUDbars");
    mFullEffect = bars != nullptr ? bars->GetComponent<ParticleSystem>() : nullptr;
    TARKEL_ASSERT(mFullEffect != nullptr);
    CompanionCharge.mCharge = 0.0f;
    if (mFullEffect != nullptr)
        mFullEffect->mbPause = true;
    if (mOwner == nullptr)
        return;
    HudFlash.mCompanion.mSystem = mOwner->GetComponent<ParticleSystem>();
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
    if (mFullEffect != nullptr)
        mFullEffect->mbPause = !full;
    if (mOwner == nullptr)
        return;
    // A negative charge shows as an empty bar, its left edge where it always is.
    const float fraction =
        mMaxCharge > 0.0f && CompanionCharge.mCharge > 0.0f ? CompanionCharge.mCharge / mMaxCharge : 0.0f;
    const float width = mFullSize.x * fraction;
    mOwner->mScale.x = width;
    mOwner->mPosition.x = mOrigin.x - (mFullSize.x - width) / 2.0f;
    for (ParticleSystem* link = mOwner->GetComponent<ParticleSystem>(); link != nullptr;
         link = link->NextPartSystem)
        link->CenterOffset = {width / 2.0f - 2.0f, 2.0f};
}

void CompanionBar::Shutdown()
{
    if (mOwner != nullptr && HudFlash.mCompanion.mSystem == mOwner->GetComponent<ParticleSystem>())
        HudFlash.mCompanion = HudFlashHalf();
    ILogic::Shutdown();
}
