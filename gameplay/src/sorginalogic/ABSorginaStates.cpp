/*
 * Shared behaviour of the final fight's witches: wait for the phase, cast at a fixed interval and
 * report the death to the boss, with number, interval and spell supplied by the subclass.
 */
#include "sorginalogic/ABSorginaStates.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"

AkerbeltzLogic* ABSorginaState::GetBoss() const
{
    return mBoss.Get<AkerbeltzLogic>();
}

void ABSorginaState::OnEnter()
{
    GameObject* boss = FindLevelObject("Akerbeltz");
    mBoss = boss != nullptr ? boss->GetHandle() : ObjectHandle{};
    AkerbeltzLogic* ABLogic = GetBoss();
    TARKEL_ASSERT(ABLogic != nullptr);
    GameObject* owner = StateOwner(*this);
    mHealth = owner != nullptr ? owner->GetComponent<Health>() : nullptr;
    TARKEL_ASSERT(mHealth != nullptr);
    mTimer = 0.0f;
    mInterval = Interval();
}

void ABSorginaState::OnUpdate()
{
    const GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy)
        return;
    AkerbeltzLogic* boss = GetBoss();
    if (boss != nullptr && boss->PhaseStarted(Number()))
    {
        // Time counts only once the phase has begun. OnEnter zeroes it, so a return from the spell
        // waits a full interval again.
        mTimer += FrameTime();
        if (mTimer >= mInterval)
            SwitchState(*this, Spell());
    }
    // Tested outside the phase condition, so she can fall before her phase or without a boss.
    if (mHealth != nullptr && mHealth->mHitPoints <= 0.0f)
    {
        if (boss != nullptr)
            boss->WitchFell(Number());
        SwitchState(*this, "SorginaDisappearState");
    }
}
