/*
 * Hands a hit from the hero's attack to the enemy's states through mLastHit. RegisterHit writes
 * the kind and ConsumeHit clears it; both also raise mbHit on a DestroyableObject of the same
 * owner.
 */
#include "logiccomponents/EnemyLogic.h"

#include "GameObject.h"
#include "logiccomponents/DestroyableObject.h"
#include "platform/os/Assert.h"

#include <cstddef>

EnemyLogic::EnemyLogic()
{
    mInmunityTime.value = kInmunityTime;
}

void EnemyLogic::Initialize()
{
    mLastHit = HitKind::None;
    mbAlerted = false;
    mbBuffed = false;
}

void EnemyLogic::CopyFrom(IComp* other)
{
    // The cast gives null for a null pointer or another type of component, and nothing is copied
    // then. Hit, alert and buff stay this enemy's own.
    if (auto* source = dynamic_cast<EnemyLogic*>(other); source != nullptr && source != this)
        mInmunityTime.value = source->mInmunityTime.value;
}

DestroyableObject* EnemyLogic::GetDestroyable() const
{
    return mOwner != nullptr ? mOwner->GetComponent<DestroyableObject>() : nullptr;
}

void EnemyLogic::ConsumeHit()
{
    mLastHit = HitKind::None;
    if (DestroyableObject* destroyable = GetDestroyable())
        destroyable->mbHit = true;
}

bool EnemyLogic::RegisterHit(GameObject* target, HitKind kind)
{
    if (target == nullptr || target->Tag != static_cast<int>(ObjectTag::Enemy))
        return false;
    EnemyLogic* enemy = target->GetComponent<EnemyLogic>();
    TARKEL_ASSERT(enemy != NULL);
    if (enemy == nullptr)
        return false;
    enemy->mLastHit = kind;
    if (DestroyableObject* destroyable = enemy->GetDestroyable())
        destroyable->mbHit = true;
    return true;
}
