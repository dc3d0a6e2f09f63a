/*
 * Moves the companion, heals with it and sets off its blast. Following leads to the explosion and
 * back again, while idling and healing alternate on one input. The two machines meet in the shared
 * CompanionCharge: healing reports a drain, the explosion needs a full charge and empties it on
 * exit. The blast is an object of its own, grown by ExplosionLogic; the explosion state holds it
 * by handle, watches its scale and removes it. Enemies it touches are sent to their own death
 * state.
 */
#include "companion/CompanionStates.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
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
#include "statemachine/StateMachine.h"

#include <algorithm>
#include <cmath>

namespace
{
// Null when the state has no actor, so callers check the result before use.
GameObject* OwnerOf(const State& state)
{
    return state.mActor != nullptr ? state.mActor->GetOwner() : nullptr;
}

void PlayIdle(const State& state)
{
    GameObject* owner = OwnerOf(state);
    if (AnimationChange* animation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr)
        animation->ChangeAnimation("Idle");
}

ObjectHandle FindPlayer()
{
    GameObject* player = FindLevelObject("player");
    TARKEL_ASSERT(player != nullptr);
    return player != nullptr ? player->GetHandle() : ObjectHandle{};
}

// Shared by both healing states, so the input that starts healing also ends it.
bool HealPressed()
{
    return controls::KeyPressed(SDLK_m) || controls::ButtonPressed(controls::kButtonLeftShoulder);
}
} // namespace

// Also runs on the return from an explosion, where setting the two flags again changes nothing.
void CompanionMoveState::OnEnter()
{
    mOwner = OwnerOf(*this);
    mPlayer = FindPlayer();
    TARKEL_ASSERT(mPlayer.Get<PlayerMovement>() != nullptr);
    CompanionCharge.mbCompanionJoined = true;
    if (PlayerInfo* info = mPlayer.Get<PlayerInfo>())
        info->mbSpinUnlocked = true;
    PlayIdle(*this);
}

void CompanionMoveState::OnUpdate()
{
    GameObject* player = mPlayer.Get();
    const PlayerMovement* movement = player != nullptr ? player->GetComponent<PlayerMovement>() : nullptr;
    if (mOwner != nullptr && movement != nullptr)
    {
        // The offset is subtracted, so its signs are reversed: a hero at (0, 0) facing (1, 0)
        // gives (150, -80) and a target of (-150, 80), behind and above him.
        mOffset = Vec2(movement->mFacing.x * kBehind, movement->mFacing.y * kBehind - kAbove);
        mTarget = player->mPosition - mOffset;
        // Each frame keeps 95 % of the remaining distance: 200 units become 190, then 180.5. The
        // approach slows down and involves no frame time.
        PlaceObject(*mOwner, mTarget * kCloseRate + mOwner->mPosition * (1.0f - kCloseRate));
    }
    const bool explode = controls::KeyPressed(SDLK_z) || controls::ButtonPressed(controls::kButtonY);
    if (explode && CompanionCharge.mbChargeFull)
        SwitchState(mMachine, "CompanionExplosion");
}

void CompanionIddle::OnEnter()
{
    PlayIdle(*this);
}

void CompanionIddle::OnUpdate()
{
    if (HealPressed())
        SwitchState(mMachine, "CompanionHeal");
}

void CompanionHeal::OnEnter()
{
    mPlayer = FindPlayer();
    TARKEL_ASSERT(mPlayer.Get<Health>() != nullptr);
    GameObject* owner = OwnerOf(*this);
    mParticles = owner != nullptr ? owner->GetComponent<ParticleSystem>() : nullptr;
    PlayIdle(*this);
    // Every healing spell starts slowly again, whatever rate the last one reached.
    mHealRate = kStartRate;
}

void CompanionHeal::OnUpdate()
{
    if (HealPressed() || CompanionCharge.mCharge <= 0.0f)
        SwitchState(mMachine, "CompanionIddle");
    Health* health = mPlayer.Get<Health>();
    if (health == nullptr)
        return;
    // Healing waits while the hero is being hurt or is at full health, but the state stays.
    // Returning here skips the rate and charge steps, so waiting costs no charge and keeps the
    // rate gained.
    if (health->mbDamaged || health->mHitPoints >= health->mMaxHitPoints)
    {
        if (mParticles != nullptr)
            mParticles->mbPause = true;
        return;
    }
    // Must be tested before the pause is lifted below: a paused system means healing is just
    // starting or resuming, so the sound spawns once per stretch and not every frame.
    if (mParticles != nullptr && mParticles->mbPause)
        SpawnSoundFollowing("SFXEmitterHeal", OwnerOf(*this));
    if (mParticles != nullptr)
        mParticles->mbPause = false;
    if (health->mHitPoints < health->mMaxHitPoints)
    {
        // The last step stops at the maximum: past it the health bar would grow beyond its frame.
        const float gain = std::min(mHealRate, health->mMaxHitPoints - health->mHitPoints);
        health->mHitPoints += gain;
        NotifyPlayerHealthChanged(gain);
    }
    // The rate climbs from 0.01 by 0.001 a frame, reaching 0.5 after about 490. A first stretch of
    // 100 frames restores up to 5.95 hit points and reports a drain of 1.0, the amount one
    // Galtzagorri's death grants.
    if (mHealRate < kRateCap)
        mHealRate += kRateStep;
    NotifyCompanionChargeChanged(-kChargePerFrame);
}

void CompanionHeal::OnExit()
{
    if (mParticles != nullptr)
        mParticles->mbPause = true;
}

void CompanionExplosion::OnEnter()
{
    GameObject* owner = OwnerOf(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    ParticleSystem* chain = owner != nullptr ? owner->GetComponent<ParticleSystem>() : nullptr;
    mChargeParticles = chain != nullptr ? chain->FindByName("joderhermano") : nullptr;
    // Fields from an earlier explosion are put back, since the state can be entered again.
    mTime = 0.0f;
    mShakeCount = 0.0f;
    mFlipSign = -1;
    mRadius = 100.0f;
    mEmitRate = 0;
    mbBlastSpawned = false;
    mBlast = {};
    if (mChargeParticles != nullptr)
        mChargeParticles->mbPause = false;
}

// Runs by mTime: shaking and building up to 1.5 s, flickering after that, the blast past 2.2 s,
// and the end at 3.5 s at the latest.
void CompanionExplosion::OnUpdate()
{
    mTime += FrameTime();
    GameObject* owner = OwnerOf(*this);
    if (owner == nullptr)
        return;
    if (mTime < kChargeTime)
    {
        // Each step is 10 units long, its direction turning by 10 radians a frame, which looks
        // like a shake. The first is (0, 10).
        owner->Move(Vec2(10.0f * std::sin(10.0f * mShakeCount), 10.0f * std::cos(10.0f * mShakeCount)), 1.0f);
        mShakeCount += 1.0f;
        // These grow per frame: at 60 frames a second the 90 or so frames bring the radius to
        // about 280 and the rate to about 270.
        mRadius += 2.0f;
        mEmitRate += 3;
    }
    else
    {
        // The sign starts at -1 and flips before use, so the radius jumps out first: 280, 380, 280
        // and so on.
        mFlipSign = mFlipSign == 1 ? -1 : 1;
        mRadius += 100.0f * static_cast<float>(mFlipSign);
        mEmitRate += 100;
        if (mTime > kBlastTime && !mbBlastSpawned)
        {
            if (mChargeParticles != nullptr)
                mChargeParticles->mbPause = true;
            if (GameObject* blast = SpawnAt("explosion3", owner->mPosition))
                mBlast = blast->GetHandle();
            // Set even when nothing was spawned, so there is one attempt; kEndTime then ends the
            // state.
            mbBlastSpawned = true;
        }
    }
    if (mChargeParticles != nullptr)
    {
        mChargeParticles->mRadius = mRadius;
        mChargeParticles->mEmitRate = mEmitRate;
    }
    GameObject* blast = mBlast.Get();
    if ((blast != nullptr && blast->mScale.x > kBlastEndScale) || mTime > kEndTime)
    {
        RemoveObject(blast);
        mBlast = {};
        SwitchState(mMachine, "CompanionMoveState");
    }
}

void CompanionExplosion::OnExit()
{
    // Both are cleared together because the move state tests the flag, not the amount.
    CompanionCharge.mCharge = 0.0f;
    CompanionCharge.mbChargeFull = false;
    if (SpineAnimation* skeleton = SkeletonOf(mAnimation))
        skeleton->mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (mChargeParticles != nullptr)
    {
        mChargeParticles->mEmitRate = 0;
        mChargeParticles->mRadius = 100.0f;
    }
}

void ExplosionLogic::Initialize()
{
    mCollider = mOwner != nullptr ? mOwner->GetComponent<BoxCollider>() : nullptr;
    mParticles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
    mSprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
    SubscribeToCollisions();
    mFrameCount = 0;
    for (ParticleSystem* link = mParticles; link != nullptr; link = link->NextPartSystem)
        link->mbPause = false;
}

void ExplosionLogic::Update()
{
    // Counted before comparing: with mEmitFrames at 2, updates one and two emit and the third
    // pauses the chain.
    if (++mFrameCount > mEmitFrames)
        for (ParticleSystem* link = mParticles; link != nullptr; link = link->NextPartSystem)
            link->mbPause = true;
    // Sprite scale and collider grow in step, so the hit area follows the picture. The width is
    // tested before growing, so the last step can pass the limit: 1950 becomes 2080.
    if (mOwner != nullptr && mCollider != nullptr && mCollider->mCollSize.x < kMaxWidth)
    {
        mOwner->mScale += Vec2(130.0f, 100.0f);
        mCollider->mCollSize += Vec2(130.0f, 100.0f);
    }
}

void ExplosionLogic::OnCollision(BoxCollider* other)
{
    GameObject* object = other != nullptr ? other->GetOwner() : nullptr;
    if (object == nullptr || object->mbPendingDestroy || object->Tag != static_cast<int>(ObjectTag::Enemy))
        return;
    // The switch goes to the first state machine, whose death state then counts the kill and
    // grants the charge.
    const Actor* actor = object->GetComponent<Actor>();
    if (actor != nullptr && !actor->mStateMachines.empty())
        SwitchState(actor->mStateMachines.front(), "GaltzagorriDeathState");
}
