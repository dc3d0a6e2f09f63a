/*
 * Gives the states their common tools: the way from the state's actor to its object and logic, the
 * switch, and the shared checks. A state calls FindLogic on entry, and the other helpers work from
 * the mLogic it stored. Switching merely records the next state, so the calling method carries on
 * afterwards.
 */
#include "galtxalogic/GaltzagorriState.h"

#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

GameObject* GaltzagorriState::GetOwner() const
{
    return mActor != nullptr ? mActor->GetOwner() : nullptr;
}

GaltzagorriLogic* GaltzagorriState::FindLogic()
{
    GameObject* owner = GetOwner();
    mLogic = owner != nullptr ? owner->GetComponent<GaltzagorriLogic>() : nullptr;
    TARKEL_ASSERT(mLogic != nullptr);
    return mLogic;
}

void GaltzagorriState::SwitchTo(const char* name)
{
    if (mMachine == nullptr)
        return;
    // A name the machine does not hold leaves any earlier choice in place.
    if (State* next = mMachine->FindState(name))
        mMachine->mNext = next;
}

void GaltzagorriState::DispatchHit()
{
    // With no hit recorded nothing is switched, so a choice made earlier in the update survives
    // this call.
    if (mLogic == nullptr || mLogic->mEnemyLogic == nullptr)
        return;
    switch (mLogic->mEnemyLogic->mLastHit)
    {
    case HitKind::HammerHit:
        SwitchTo("Galtzagorri_HammerHit");
        break;
    case HitKind::SuperHammerHit:
        SwitchTo("Galtzagorri_SuperHammerHit");
        break;
    case HitKind::HammerSpin:
        SwitchTo("Galtzagorri_HammerSpin");
        break;
    case HitKind::Tackle:
        SwitchTo("Galtzagorri_Tackle");
        break;
    case HitKind::None:
        break;
    }
}

void GaltzagorriState::ApplyBuffIfAsked()
{
    if (mLogic != nullptr && mLogic->mEnemyLogic != nullptr && mLogic->mEnemyLogic->mbBuffed &&
        !mLogic->mbBuffApplied)
        mLogic->ApplyBuff();
}

bool GaltzagorriState::IsDead() const
{
    // Exactly 0 counts as dead; an object without a health component never does.
    return mLogic != nullptr && mLogic->mLife != nullptr && mLogic->mLife->mHitPoints <= 0.0f;
}

// Each entry keeps its offset from the start of the object: with the source at 1000, a member at
// 1040 and the copy at 5000, the entry becomes 5040. The size must be that of the whole derived
// class, since the properties are declared there; entries pointing outside the source are left
// alone.
void GaltzagorriState::RebindProperties(const GaltzagorriState& source, std::size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(&source);
    for (auto& entry : mProperties)
    {
        const auto* at = reinterpret_cast<const char*>(entry.second);
        if (at >= begin && at < begin + size)
            entry.second = reinterpret_cast<ISerializable*>(reinterpret_cast<char*>(this) + (at - begin));
    }
}
