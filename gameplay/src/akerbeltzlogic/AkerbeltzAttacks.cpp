/*
 * Three boss attacks that run as states: each starts the "Attack" animation on entry, spawns its
 * projectiles or strikes, then switches to a phase state by name. The shared Begin must run on
 * entry, because it looks up the logic that OnUpdate depends on; without that logic the updates do
 * nothing. AkerbeltzLogic also decides the next phase for the two shots, while the thunder attack
 * goes to phase 4 once its strikes are done.
 */
#include "akerbeltzlogic/AkerbeltzAttacks.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/ProjectileLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "sorginalogic/ThunderLogic.h"

#include <cstdlib>

// The value returned by PlayExact serves the two shots as the time to wait before leaving;
// AkerbeltzThunder ignores it, as its strikes set the pace.
float AkerbeltzAttack::Begin()
{
    FindLogic();
    GameObject* owner = StateOwner(*this);
    SpineAnimation* skeleton = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    return PlayExact(mLogic != nullptr ? mLogic->mAnimation : nullptr, skeleton, "Attack");
}

void AkerbeltzAttack::Fire(const char* archetype) const
{
    const GameObject* owner = StateOwner(*this);
    if (owner == nullptr)
        return;
    if (GameObject* projectile = SpawnAt(archetype, owner->mPosition))
        if (ProjectileLogic* logic = projectile->GetComponent<ProjectileLogic>())
            logic->Launch();
}

void AkerbeltzNormalShot::OnEnter()
{
    mShotTimer = 0.0f;
    mShotInterval = kShotInterval;
    mShotLimit = kShotLimit;
    mShots = 0;
    mTimer = 0.0f;
    mAnimationLength = Begin();
    GameObject* owner = StateOwner(*this);
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
}

void AkerbeltzNormalShot::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    mShotTimer += FrameTime();
    mTimer += FrameTime();
    if (mShotTimer >= mShotInterval)
    {
        Fire("normalproj");
        ++mShots;
        // Restarting from zero drops the overshoot, and at most one shot leaves per frame, so a
        // long frame delays shots instead of bunching them.
        mShotTimer = 0.0f;
    }
    // Both conditions must hold. The count has to exceed the limit: a limit of 3 would need a
    // fourth shot. Firing goes on while the animation is still running.
    if (mShots > mShotLimit && mTimer > mAnimationLength)
    {
        // Order matters: phase 2 applies while witch 1 is down and phase 3 not yet reached; after
        // that phase 3 until phase 4 is reached, then phase 4.
        if (mLogic->WitchDown(1) && !mLogic->mbPhase3Reached)
            SwitchState(*this, "AkerbeltzFase2");
        else if (!mLogic->mbPhase4Reached)
            SwitchState(*this, "AkerbeltzFase3");
        else
            SwitchState(*this, "AkerbeltzFase4");
    }
}

void AkerbeltzExplosionShot::OnEnter()
{
    mAnimationLength = Begin();
    Fire("bombproj");
    mTimer = 0.0f;
}

void AkerbeltzExplosionShot::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    mTimer += FrameTime();
    if (mTimer <= mAnimationLength)
        return;
    if (mLogic->WitchDown(2))
        SwitchState(*this, mLogic->WitchDown(3) ? "AkerbeltzFase4" : "AkerbeltzFase3");
    else
        // Drawn before witch 2 fell (a level built otherwise): her phase goes on.
        SwitchState(*this, "AkerbeltzFase2");
}

void AkerbeltzThunder::OnEnter()
{
    Begin();
    mSpawnTimer = 0.0f;
    mLimit = kStrikes;
    mSpawnInterval = 1.0f;
    mRadius = 500;
    mStrikes = {};
    mSpawned = 0;
}

void AkerbeltzThunder::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    mSpawnTimer += FrameTime();
    if (mSpawnTimer >= mSpawnInterval && mSpawned < mLimit)
    {
        // The remainders give a distance of 0 to 499 with the radius of 500, and an angle of 0 to
        // 359.
        mDistance = std::rand() % mRadius;
        mAngle = std::rand() % 360;
        const GameObject* player = mLogic->GetPlayer();
        const GameObject* owner = StateOwner(*this);
        const Vec2 centre = player != nullptr  ? player->mPosition
                            : owner != nullptr ? owner->mPosition
                                               : Vec2();
        GameObject* strike = SpawnAt("thundernolight", PointAround(centre, mDistance, mAngle));
        ThunderNoLightLogic* thunderlogic =
            strike != nullptr ? strike->GetComponent<ThunderNoLightLogic>() : nullptr;
        TARKEL_ASSERT(thunderlogic != nullptr);
        // A failed spawn still fills a slot with an empty handle, so the count reaches the limit
        // and the attack can end.
        mStrikes[mSpawned++] = strike != nullptr ? strike->GetHandle() : ObjectHandle{};
        mSpawnTimer = 0.0f;
    }
    if (mSpawned < mLimit)
        return;
    for (unsigned i = 0; i < mSpawned; ++i)
    {
        // A strike that is gone falls no more: it counts as done.
        const ThunderNoLightLogic* strike = mStrikes[i].Get<ThunderNoLightLogic>();
        if (strike != nullptr && !strike->mbDone)
            return;
    }
    SwitchState(*this, "AkerbeltzFase4");
}

void AkerbeltzThunder::OnExit()
{
    // Strikes still present are removed even if the state is left early. Slots may be empty, which
    // RemoveObject accepts; clearing them leaves no old handles for the next entry.
    for (ObjectHandle& strike : mStrikes)
    {
        RemoveObject(strike.Get());
        strike = ObjectHandle{};
    }
    mSpawned = 0;
    AkerbeltzState::OnExit();
}
