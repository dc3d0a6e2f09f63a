/*
 * Carries out the shot states, which differ only in the Shot record returned by GetShot(). OnEnter
 * starts "Attack", stores its length and plays the entry sound if there is one. OnUpdate waits for
 * half that length, then creates, places and launches the projectile and asks for the return
 * state.
 */
#include "sorginalogic/SorginaShotStates.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/ProjectileLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

namespace
{
constexpr float kMuzzleDistance = 100.0f;
} // namespace

void SorginaShotState::OnEnter()
{
    GameObject* owner = StateOwner(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
    mAnimationLength = PlayExact(mAnimation, mAnimationComp, "Attack");
    mTimer = 0.0f;
    mbFired = false;
    if (GetShot().mEntrySound != nullptr)
        SoundFollowing(GetShot().mEntrySound, owner);
}

void SorginaShotState::OnUpdate()
{
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy)
        return;
    mTimer += FrameTime();
    // With an animation of 1.2 seconds the shot leaves on the first update where the timer has
    // reached 0.6.
    if (mbFired || mTimer < 0.5f * mAnimationLength)
        return;
    mbFired = true;
    const Shot& shot = GetShot();
    if (GameObject* projectile = CreateFromArchetype(shot.mProjectile))
    {
        ProjectileLogic* logic = projectile->GetComponent<ProjectileLogic>();
        // A projectile with ProjectileLogic is aimed at the player that logic holds; the level
        // lookup serves only a projectile without it.
        const GameObject* player = logic != nullptr ? logic->mPlayer.Get() : FindLevelObject("player");
        // A hero on the witch's own spot gets the shot from where she stands.
        const Vec2 aim = player != nullptr ? UnitOrZero(player->mPosition - owner->mPosition) : Vec2();
        // Placed before Launch, so the launch starts from the muzzle point. A hero 300 right and
        // 400 down the y axis gives the direction (0.6, 0.8) and an offset of (60, 80).
        PlaceObject(*projectile, owner->mPosition + aim * kMuzzleDistance);
        if (logic != nullptr)
            logic->Launch();
    }
    if (shot.mShotSound != nullptr)
        SoundFollowing(shot.mShotSound, owner);
    SwitchState(*this, shot.mReturn);
    if (shot.mBossReturn != nullptr)
        SwitchState(*this, shot.mBossReturn);
}
