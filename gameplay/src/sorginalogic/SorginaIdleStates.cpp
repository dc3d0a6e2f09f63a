/*
 * Decides what an arena witch does next. OnUpdate reads the arena's two flags through SorginaLogic
 * and then waits, casts or ends her. A cast turns a random draw into a state name by way of
 * SpellFor and the table that the derived class returns from Spells().
 */
#include "sorginalogic/SorginaIdleStates.h"

#include "GameObject.h"
#include "closedareas/ClosedAreas.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "sorginalogic/SorginaLogic.h"

#include <cstdlib>

const char* SorginaIdleState::SpellFor(const SpellTable& table, int draw)
{
    // Out of ten draws two give mBuff, four mLow, one mSix and three mHigh. Where two entries hold
    // the same name their shares add up: Sorgina1IdleState fires its normal shot on five draws of
    // ten.
    if (draw <= 1)
        return table.mBuff;
    if (draw <= 5)
        return table.mLow;
    if (draw == 6)
        return table.mSix;
    return table.mHigh;
}

void SorginaIdleState::OnEnter()
{
    GameObject* owner = StateOwner(*this);
    mLogic = owner != nullptr ? owner->GetComponent<SorginaLogic>() : nullptr;
    TARKEL_ASSERT(mLogic != nullptr);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("Idle", true);
}

void SorginaIdleState::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    const ClosedAreas* arena = mLogic->GetArena();
    const bool running = arena != nullptr && arena->mbLocked;
    const bool over = arena == nullptr || arena->mbCompleted;
    if (!running && !over)
        return;
    // Comes before the cast, so an arena both locked and completed counts as over.
    if (over)
    {
        // SorginaLogic::Update acts on this flag: it removes the shield and ends her immunity.
        mLogic->mbShieldUp = false;
        if (mLogic->mHealth != nullptr && mLogic->mHealth->mHitPoints <= 0.0f)
            SwitchState(*this, "SorginaDisappearState");
        return;
    }
    SwitchState(*this, SpellFor(Spells(), std::rand() % 10));
}
