/*
 * Lands one timed blow on the hero. OnEnter starts the animation and resets the timer, OnUpdate
 * waits for the strike time, calls Strike once and then deals with hits, death and the return to
 * running. Strike uses mLogic unchecked, relying on OnUpdate having returned on null.
 */
#include "galtxalogic/GaltzagorriAttackState.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/SFXPlayerLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerMovement.h"

GaltzagorriAttackState::GaltzagorriAttackState(const char* name) : TGaltzagorriState(name)
{
    mDamage.value = 5.0f;
}

void GaltzagorriAttackState::OnEnter()
{
    mbStruck = false;
    if (FindLogic() == nullptr)
        return;
    TARKEL_ASSERT(mLogic->mAnimation != nullptr);
    if (mLogic->mAnimation != nullptr)
        mLogic->mAnimation->ChangeAnimation("Galtz_Attack");
    mTimer = 0.0f;
}

void GaltzagorriAttackState::Strike()
{
    // Set before the hero is looked up, so a missing hero uses up the blow too.
    mbStruck = true;
    GameObject* player = mLogic->GetPlayer();
    if (player == nullptr)
        return;
    // With the default damage of 5 a buffed blow deals 15.
    const bool buffed = mLogic->mEnemyLogic != nullptr && mLogic->mEnemyLogic->mbBuffed;
    const float damage = buffed ? mDamage.value * kBuffedDamageFactor : mDamage.value;
    Health* health = player->GetComponent<Health>();
    if (health != nullptr)
        health->TakeDamage(damage);
    PlayerMovement* movement = player->GetComponent<PlayerMovement>();
    TARKEL_ASSERT(movement != nullptr);
    if (movement != nullptr)
    {
        movement->mbDamageRequested = true;
        // From the Galtzagorri to the hero; none when they stand on one spot.
        movement->mKnockback = mLogic->DirectionToPlayer();
    }
    SFXPlayerLogic* cries = player->GetComponent<SFXPlayerLogic>();
    TARKEL_ASSERT(cries != nullptr);
    // Chosen after TakeDamage, so the hit points reflect this blow; a hero without Health gets the
    // death cry.
    if (cries != nullptr)
        cries->PlaySFX(health != nullptr && health->mHitPoints > 0.0f ? "SFXEmitterPlayeHurt"
                                                                      : "SFXEmitterPlayerDie");
}

void GaltzagorriAttackState::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    if (BackgroundMusicLogic* music = mLogic->GetPlayerMusic())
        music->mTimer = 0.0f;
    // Tested before the timer advances: with 0.15 s frames the updates see 0, 0.15 and 0.30, and
    // the third strikes.
    if (mTimer > kStrikeTime && !mbStruck)
        Strike();
    mTimer += FrameTime();
    DispatchHit();
    if (IsDead())
        SwitchTo("GaltzagorriDeathState");
    // Overrides a hit or a death asked for above: the run state's first update takes them up.
    if (mTimer > kAttackLength)
        SwitchTo("GaltzagorriRunState");
}
