/*
 * Moves the Galtzagorri by hand around the hero in polar form, with an angle that advances faster
 * and faster and a radius taken from the hit box. Entry derives both from where it stands and
 * saves the shadow's offset; updates deal growing damage and place body and shadow; exit gives it
 * a velocity and restores shadow and rotation. Hero and hit box are held as handles and resolved
 * anew every update, since either may vanish during the spin. Release and death both lead to the
 * hammer hit.
 */
#include "galtxalogic/GaltzagorriHammerSpin.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/Shadow.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"

#include <cmath>

void Galtzagorri_HammerSpin::OnEnter()
{
    GameObject* owner = GetOwner();
    mSpinDamage = 0.0f;
    mTimer = 0.0f;
    if (FindLogic() == nullptr || owner == nullptr)
        return;
    mAwayDirection = mLogic->DirectionToPlayer();
    TARKEL_ASSERT(mLogic->mEnemyLogic != nullptr);
    GameObject* player = mLogic->GetPlayer();
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    PlayerInfo* playerinfo = player != nullptr ? player->GetComponent<PlayerInfo>() : nullptr;
    TARKEL_ASSERT(playerinfo != nullptr);
    GameObject* tornado = FindLevelObject("tornado");
    mTornado = tornado != nullptr ? tornado->GetHandle() : ObjectHandle{};
    if (tornado == nullptr || player == nullptr)
    {
        SwitchTo("GaltzagorriRunState");
        return;
    }
    // The whirl starts at the angle where the Galtzagorri already stands: at (300, 0) from the
    // hero it gets angle 0 and radius 300.
    const Vec2 fromHero = owner->mPosition - player->mPosition;
    mAngle = std::atan2(fromHero.y, fromHero.x);
    mRadius = fromHero.Length();
    // The bob starts at its lowest point, where the sine is -1, so the first offset is about 200 -
    // 100 = 100.
    mBobPhase = kBobStart;
    mAngularSpeed = kStartAngularSpeed;
    const Shadow* shadow = owner->GetComponent<Shadow>();
    mSavedShadowOffset = shadow != nullptr ? shadow->mOffset.y : 0.0f;
}

void Galtzagorri_HammerSpin::OnUpdate()
{
    GameObject* owner = GetOwner();
    GameObject* tornado = mTornado.Get();
    GameObject* player = mPlayer.Get();
    // Without the hit box (or the hero) there is nothing to whirl around.
    if (mLogic == nullptr || owner == nullptr || tornado == nullptr || player == nullptr)
    {
        SwitchTo("GaltzagorriRunState");
        return;
    }
    Health* life = mLogic->mLife;

    const PlayerInfo* playerinfo = player->GetComponent<PlayerInfo>();
    // SwitchTo only names the next state, so the rest of this update still runs after a release:
    // one more damage step and one more move.
    if (playerinfo != nullptr && !playerinfo->mbSpinActive)
    {
        if (mLogic->mEnemyLogic != nullptr)
            mLogic->mEnemyLogic->mLastHit = HitKind::None;
        SwitchTo("Galtzagorri_HammerHit");
        // Not held to the maximum: the hammer hit that follows takes its 10 again.
        if (life != nullptr && life->mHitPoints < life->mMaxHitPoints)
            life->mHitPoints += kHealOnRelease;
    }

    // The damage per update itself grows: 0.001 on the first, 0.1 on the 100th, 5.05 in all by
    // then.
    mSpinDamage += kDamageStep;
    if (life != nullptr)
        life->TakeDamage(mSpinDamage);

    // The radius of the hit box's ellipse (semi-axes w/2 and h/2) at the angle; a flat box keeps the last.
    if (const BoxCollider* box = tornado->GetComponent<BoxCollider>())
    {
        const float a = box->mCollSize.x / 2.0f;
        const float b = box->mCollSize.y / 2.0f;
        if (a > 0.0f && b > 0.0f)
        {
            const float s = std::sin(mAngle);
            const float c = std::cos(mAngle);
            // For a box of 400 by 200, a is 200 and b is 100, which gives a radius of 200 at angle
            // 0 and 100 at a quarter turn.
            mRadius = 1.0f / std::sqrt(s * s / (b * b) + c * c / (a * a));
        }
    }

    mBobPhase += kBobStep;
    const Vec2 hero = player->mPosition;
    const Vec2 next(hero.x + mRadius * std::cos(mAngle),
                    hero.y + mRadius * std::sin(mAngle) + kBobHeight * std::sin(mBobPhase) + kLift);
    // The cell update needs both the old and the new position, so it comes before the assignment.
    owner->UpdateCell(owner->mPosition, next);
    owner->mPosition = next;

    // The shadow stays on the ellipse while the body bobs above it.
    if (Shadow* shadow = owner->GetComponent<Shadow>())
        shadow->mOffset.y = hero.y + mSavedShadowOffset + mRadius * std::sin(mAngle) - owner->mPosition.y;

    // The speed grows before it is applied: the angle advances 0.0015 radians on the first update
    // and 0.051 on the 100th.
    mAngularSpeed += kAngularAcceleration;
    mAngle += mAngularSpeed;
    owner->mRotation += kTurnPerUpdate;
    mTimer += FrameTime();
    if (IsDead())
        SwitchTo("Galtzagorri_HammerHit");
}

void Galtzagorri_HammerSpin::OnExit()
{
    GameObject* owner = GetOwner();
    if (mLogic == nullptr || owner == nullptr)
        return;
    // The direction is the one stored at entry, so the fling does not depend on where along the
    // ellipse the spin ended.
    if (mLogic->mRigidBody != nullptr)
        mLogic->mRigidBody->mVelocity = -mAwayDirection * kFlingSpeed;
    if (mLogic->mEnemyLogic != nullptr)
        mLogic->mEnemyLogic->ConsumeHit();
    if (Shadow* shadow = owner->GetComponent<Shadow>())
        shadow->mOffset.y = mSavedShadowOffset;
    if (mLogic->mCollider != nullptr)
        mLogic->mCollider->ghost = false;
    owner->mRotation = 0.0f;
}
