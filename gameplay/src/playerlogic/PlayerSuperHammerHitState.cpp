/*
 * Runs a charged attack on two timers, one counting while the attack is held and one from the
 * release on. Letting go below mChargeTime hands over to the ordinary swing; otherwise the release
 * locks input, pushes the hero forward until shortly before the strike, spawns the hit box and
 * later returns him to running. The flags make the charged animation, the release and the spawn
 * happen once per entry although the update repeats.
 */
#include "playerlogic/PlayerSuperHammerHitState.h"

#include "CameraLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerCombat.h"
#include "playerlogic/PlayerControls.h"
#include "playerlogic/PlayerMovement.h"
#include "playerlogic/PlayerStateLinks.h"

void PlayerSuperHammerHitState::OnEnter()
{
    const PlayerLinks links = LinksOf(*this);
    mOwner = links.mOwner;
    TARKEL_ASSERT(mOwner != nullptr);
    mbFullyCharged = false;
    mbReleased = false;
    mbSpawned = false;
    mLungeSpeed = 2.5f;
    mSuperHit = {};
    mChargeTimer = 0.0f;
    mPostReleaseTimer = 0.0f;
    mHealth = links.mHealth;
    mDirection = links.mDirection;
    mAnimation = links.mAnimation;
    mPlayerInfo = links.mPlayerInfo;
    if (mOwner == nullptr)
        return;
    TARKEL_ASSERT(mHealth != nullptr);
    TARKEL_ASSERT(mDirection != nullptr);
    TARKEL_ASSERT(mAnimation != nullptr);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("ZodorSuperHammerHitAnticip");
    TARKEL_ASSERT(mPlayerInfo != nullptr);
}

void PlayerSuperHammerHitState::OnUpdate()
{
    if (mOwner == nullptr)
        return;
    const bool held = controls::ButtonHeld(controls::kButtonX) || controls::KeyHeld(SDLK_x);
    // Cannot be taken after a release: by then the timer has reached mChargeTime and no longer
    // changes.
    if (!held && mChargeTimer < mChargeTime)
    {
        SwitchState(mMachine, "PlayerHammerHitState");
        SpawnSoundFollowing("SFXEmitterHamSwing", mOwner);
        return;
    }
    if (held && !mbReleased)
        mChargeTimer += FrameTime();
    if (mChargeTimer >= mChargeTime && !mbFullyCharged)
    {
        if (mAnimation != nullptr)
            mAnimation->ChangeAnimation("ZodorSuperHammerHitFullyCharged");
        mbFullyCharged = true;
    }
    // mbReleased keeps the blow going to its end even if the attack is pressed again.
    if ((!held && mChargeTimer >= mChargeTime) || mbReleased)
    {
        if (!mbReleased)
        {
            if (mAnimation != nullptr)
                mAnimation->ChangeAnimation("ZodorSuperHammerHit");
            // Under the lock PlayerMovement leaves mFacing alone, so the lunge and the box share
            // one direction.
            if (mDirection != nullptr)
                mDirection->mbInputLocked = true;
            mbReleased = true;
        }
        // Raised before use, so the first push is 3.5 units and the second 4.5.
        mLungeSpeed += 1.0f;
        const SpineAnimation* skeleton = SkeletonOf(mAnimation);
        // With a speed factor of 1 and a 0.5 s clip this is 0.5: the lunge lasts until 0.4 s, the
        // box appears on the first update from then on, and running is asked for from 0.72 s.
        const float strikeTime =
            (skeleton != nullptr ? skeleton->mRelSpeed : 1.0f) * CurrentClipLength(mAnimation);
        const Vec2 facing = mDirection != nullptr ? mDirection->mFacing : Vec2();
        if (mPostReleaseTimer < strikeTime - 0.1f)
            mOwner->Move(facing * mLungeSpeed, 1.0f);
        else if (!mbSpawned)
        {
            if (GameObject* box = SpawnAt("SuperHit", mOwner->mPosition + facing * kHitDistance))
                mSuperHit = box->GetHandle();
            mbSpawned = true;
            SpawnSoundFollowing("SFXEmitterHamSwing", mOwner);
            SpawnSoundFollowing("SFXEmitterHamIron", mOwner);
            if (CameraLogic* camera = *CameraLogic::GetInstance())
                camera->StartShake(10.0f, 10.0f, 0.2f);
        }
        if (mPostReleaseTimer >= strikeTime + 0.22f)
        {
            if (mDirection != nullptr)
                mDirection->mbInputLocked = false;
            SwitchState(mMachine, "PlayerRunState");
        }
        mPostReleaseTimer += FrameTime();
    }
    if (mHealth != nullptr && mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}
