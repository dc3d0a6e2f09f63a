/*
 * Drives the chase one step per update: keep the music, then either move or ask for the attack,
 * then look for hits, a buff, death and a lost hero. The checks do not return early, so several
 * may ask for a switch in one update and a later one replaces an earlier one.
 */
#include "galtxalogic/GaltzagorriRunState.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

GaltzagorriRunState::GaltzagorriRunState(const char* name) : TGaltzagorriState(name)
{
    mVelocity.value = 7.0f;
    mAttackDistance.value = 20.0f;
    mChangeTime.value = 1.0f;
}

// Needs mLogic, which both callers check first. On entry the timer is reset just when the calm
// track is replaced; during updates it is reset whatever track is playing.
void GaltzagorriRunState::KeepFightMusic(bool onEntry)
{
    BackgroundMusicLogic* music = mLogic->GetPlayerMusic();
    if (music == nullptr)
        return;
    const bool calm = music->GetCurrentMusicName() == BackgroundMusicLogic::kGaltzagorriCalm;
    if (onEntry)
    {
        if (calm)
        {
            music->mTimer = 0.0f;
            music->SetMusic(BackgroundMusicLogic::kGaltzagorriFight);
        }
        return;
    }
    if (calm)
        music->SetMusic(BackgroundMusicLogic::kGaltzagorriFight);
    music->mTimer = 0.0f;
}

void GaltzagorriRunState::OnEnter()
{
    if (FindLogic() == nullptr)
        return;
    TARKEL_ASSERT(mLogic->mAnimation != nullptr);
    if (mLogic->mAnimation != nullptr)
        mLogic->mAnimation->ChangeAnimation("Galtz_Run");
    KeepFightMusic(true);
    mRunTimer = 0.0f;
}

void GaltzagorriRunState::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    KeepFightMusic(false);
    const bool buffed = mLogic->mEnemyLogic != nullptr && mLogic->mEnemyLogic->mbBuffed;
    mAttackRange = buffed ? kBuffedAttackRange : kAttackRange;
    // At exactly the attack range it still runs; the attack needs a smaller distance. A buffed one
    // covers 7 * 0.75 = 5.25 an update.
    if (mAttackRange <= mLogic->mDistance)
    {
        const float speed = buffed ? mVelocity.value * kBuffedSpeedFactor : mVelocity.value;
        // Standing on the hero's very spot there is no way to run: it stays.
        if (GameObject* owner = GetOwner())
            owner->Move(mLogic->DirectionToPlayer(), speed);
    }
    else
        SwitchTo("GaltzagorriAttackState");
    DispatchHit();
    ApplyBuffIfAsked();
    if (IsDead())
        SwitchTo("GaltzagorriDeathState");
    mRunTimer += FrameTime();
    // A vanished hero counts as the largest distance, so the chase ends here then too.
    if (mLogic->mDistance >= kGiveUpDistance)
    {
        SwitchTo("GaltzagorriIddleState");
        // The idle state wakes on this flag alone, so leaving it set would restart the chase on
        // the next idle update.
        if (mLogic->mEnemyLogic != nullptr)
            mLogic->mEnemyLogic->mbAlerted = false;
    }
}
