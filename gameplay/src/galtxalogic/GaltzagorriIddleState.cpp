/*
 * Keeps the Galtzagorri at rest and tests on each update for a reason to leave. Several reasons
 * may hold at once; they are tested in the order waking, hit, death, and the last switch made is
 * the one that counts.
 */
#include "galtxalogic/GaltzagorriIddleState.h"

#include "GameClass.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

GaltzagorriIddleState::GaltzagorriIddleState(const char* name) : TGaltzagorriState(name)
{
    mActivation.value = kActivation;
}

void GaltzagorriIddleState::OnEnter()
{
    if (FindLogic() == nullptr)
        return;
    if (mLogic->mLife != nullptr)
        mLogic->mLife->mHitPoints = mLogic->mLife->mMaxHitPoints = GaltzagorriLogic::kHitPoints;
    TARKEL_ASSERT(mLogic->mAnimation != nullptr);
    // Read at entry because the flag is set only after the object has been created, too late for
    // the constructor.
    if (mLogic->mbWaveSpawned)
        mActivation.value = kWaveActivation;
    if (mLogic->mAnimation != nullptr)
    {
        mLogic->mAnimation->mbUseWestArt = false;
        mLogic->mAnimation->ChangeAnimation("Galtz_Iddle");
    }
}

void GaltzagorriIddleState::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    const bool alerted = mLogic->mEnemyLogic != nullptr && mLogic->mEnemyLogic->mbAlerted;
    // Strictly nearer: at exactly the activation distance it sleeps on. Without a hero the
    // distance is the largest float, which leaves the alarm to wake it.
    if (mActivation.value > mLogic->mDistance || alerted)
    {
        if (GameObject* owner = GetOwner())
            if (GameObject* trigger = CreateFromArchetype("galtzatrigger"))
            {
                trigger->UpdateCell(trigger->mPosition, owner->mPosition);
                trigger->mPosition = owner->mPosition;
                mTrigger = trigger->GetHandle();
            }
        SwitchTo("GaltzagorriRunState");
    }
    DispatchHit();
    ApplyBuffIfAsked();
    if (IsDead())
        SwitchTo("GaltzagorriDeathState");
}
