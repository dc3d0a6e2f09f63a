/*
 * Times a witch's final animation and then deletes her object. OnEnter looks up her components,
 * restarts the shared timer and stores the length of "Fury". OnUpdate adds frame time to that
 * timer and triggers two one-time events from it, the laugh and the removal. The flags mbLaughed
 * and mbGone hold each event to one firing, so they have to be reset together with the timer.
 */
#include "sorginalogic/SorginaDisappearState.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

const char* SorginaDisappearState::LaughOf(const std::string& witchName)
{
    if (witchName == "Sorgina1" || witchName == "ABSorgina1")
        return "SFXEmitterSorLaugh1";
    if (witchName == "Sorgina2" || witchName == "ABSorgina2")
        return "SFXEmitterSorLaugh2";
    if (witchName == "Sorgina3" || witchName == "ABSorgina3")
        return "SFXEmitterSorLaugh3";
    return nullptr;
}

void SorginaDisappearState::OnEnter()
{
    GameObject* owner = StateOwner(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
    mAnimationLength = PlayExact(mAnimation, mAnimationComp, "Fury");
    mTimer = 0.0f;
    mParticle = owner != nullptr ? owner->GetComponent<ParticleSystem>() : nullptr;
    TARKEL_ASSERT(mParticle != nullptr);
    if (mParticle != nullptr)
        mParticle->mbPause = false;
    mbLaughed = false;
    mbGone = false;
}

void SorginaDisappearState::OnUpdate()
{
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy || mbGone)
        return;
    // Adds to the value instead of setting it, so the gain builds up: ten updates add about 1.0.
    if (mParticle != nullptr)
        mParticle->YEndtVel.y += kSmokeSpeedUp;
    mTimer += FrameTime();
    if (mTimer > kLaughAfter && !mbLaughed)
    {
        if (const char* laugh = LaughOf(owner->mName))
            SoundAt(laugh, owner->mPosition);
        // Set even when LaughOf gives null, so a witch without a laugh is looked up once.
        mbLaughed = true;
    }
    // Tested after the laugh, so one long frame that passes both marks still plays both sounds.
    if (mTimer >= mAnimationLength)
    {
        mbGone = true;
        if (mParticle != nullptr)
            mParticle->mbPause = true;
        SoundAt("SFXEmitterSorPoof", owner->mPosition);
        RemoveObject(owner);
    }
}
