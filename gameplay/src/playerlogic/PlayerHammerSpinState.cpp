/*
 * Drives a held attack that trades charge and health for a growing area around the hero. Entry
 * creates the tornado, starts the wind-up clip and measures it. Updates change to the loop clip
 * once that time has passed, move hero and tornado together, widen the collider and take the cost.
 * Spent charge or released input leads back to running, lost health to the death state. Exit
 * removes the tornado and settles the charge, so it has to follow every entry.
 */
#include "playerlogic/PlayerHammerSpinState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/CompanionCharge.h"
#include "hudlogic/HudFlash.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/BoxCollider.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerCombat.h"
#include "playerlogic/PlayerControls.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"

void PlayerHammerSpinState::OnEnter()
{
    mOwner = mActor != nullptr ? mActor->GetOwner() : nullptr;
    TARKEL_ASSERT(mOwner != nullptr);
    // Created before the owner is checked, so there is a tornado for OnExit to remove even when
    // entry stops early.
    GameObject* tornado = CreateFromArchetype("tornado");
    mTornado = tornado != nullptr ? tornado->GetHandle() : ObjectHandle{};
    if (mOwner == nullptr)
        return;
    mAnimation = mOwner->GetComponent<AnimationChange>();
    TARKEL_ASSERT(mAnimation != nullptr);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("ZodorSpinAnticip");
    mLogic = mOwner->GetComponent<PlayerInfo>();
    TARKEL_ASSERT(mLogic != nullptr);
    if (mLogic != nullptr)
        mLogic->mbSpinActive = true;
    mDirection = mOwner->GetComponent<PlayerMovement>();
    TARKEL_ASSERT(mDirection != nullptr);
    mHealth = mOwner->GetComponent<Health>();
    TARKEL_ASSERT(mHealth != nullptr);
    const BoxCollider* tCollider = mTornado.Get<BoxCollider>();
    TARKEL_ASSERT(tCollider != nullptr);
    const ParticleSystem* tornado_particles = mTornado.Get<ParticleSystem>();
    TARKEL_ASSERT(tornado_particles != nullptr);
    if (tornado != nullptr)
        PlaceObject(*tornado, mOwner->mPosition);
    mSelfDamage = 0.0f;
    mbLoopStarted = false;
    mTimer = 0.0f;
    // Has to follow the ChangeAnimation above, since it measures the clip now on track 0. Without
    // a clip it is 0 and the loop clip is due on the first update.
    mWindUpLength = CurrentClipLength(mAnimation);
}

void PlayerHammerSpinState::OnUpdate()
{
    if (mOwner == nullptr)
        return;
    // Checked first, so an update that finds the charge spent neither moves the hero nor costs him
    // health.
    if (CompanionCharge.mCharge <= 0.0f)
    {
        SwitchState(mMachine, "PlayerRunState");
        return;
    }
    if (mTimer >= mWindUpLength && !mbLoopStarted)
    {
        if (mAnimation != nullptr)
            mAnimation->ChangeAnimation("ZodorSpinLoop");
        mbLoopStarted = true;
    }
    mTimer += FrameTime();

    if (!controls::ButtonHeld(controls::kButtonB) && !controls::KeyHeld(SDLK_v))
        SwitchState(mMachine, "PlayerRunState");
    else
    {
        const bool debuffed = mLogic != nullptr && mLogic->mbDebuffed;
        const Vec2 input = mDirection != nullptr ? mDirection->mMoveInput : Vec2();
        mOwner->Move(input * (debuffed ? mSpeed / 2.0f : mSpeed), 1.0f);
        if (GameObject* tornado = mTornado.Get())
        {
            BoxCollider* collider = tornado->GetComponent<BoxCollider>();
            // Growth goes by updates, not by seconds: 60 updates add 60 to both sides of the
            // collider. The particle radius below is copied from it, so the picture keeps up with
            // the area.
            if (collider != nullptr)
                collider->mCollSize += Vec2(mGrowth, mGrowth);
            PlaceObject(*tornado, mOwner->mPosition);
            if (ParticleSystem* particles = tornado->GetComponent<ParticleSystem>())
            {
                particles->mbPause = false;
                if (collider != nullptr)
                    particles->mRadius = collider->mCollSize.x;
            }
        }
        // The steps of Health::TakeDamage, with the amount that grows through the spin.
        if (mHealth != nullptr && !mHealth->mbInvulnerable && mHealth->mHitPoints > 0.0f)
        {
            mHealth->mbDamaged = true;
            // The amount starts at 0 and rises by 0.001 after it was used, so the first update
            // costs nothing and 100 updates take 0 + 0.001 + ... + 0.099 = 4.95 points. The rise
            // stops at about 0.5, after some 500 updates.
            mHealth->mHitPoints -= mSelfDamage;
            NotifyPlayerHealthChanged(-mSelfDamage);
        }
        NotifyCompanionChargeChanged(-kChargePerFrame);
        if (mSelfDamage < kSelfDamageCap)
            mSelfDamage += kSelfDamageStep;
    }
    // Comes after the damage, so the same update that takes the last health asks for the death
    // state.
    if (mHealth != nullptr && mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}

void PlayerHammerSpinState::OnExit()
{
    // The last step can carry the charge past zero: 0.005 less 0.01 leaves -0.005, which is put
    // back to 0 here.
    if (CompanionCharge.mCharge < 0.0f)
        CompanionCharge.mCharge = 0.0f;
    if (ParticleSystem* particles = mTornado.Get<ParticleSystem>())
        particles->mbPause = true;
    if (mLogic != nullptr)
        mLogic->mbSpinActive = false;
    RemoveObject(mTornado.Get());
    mTornado = {};
}
