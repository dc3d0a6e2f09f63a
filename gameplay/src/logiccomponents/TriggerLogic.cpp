/*
 * Sets mbAlerted on the EnemyLogic of an enemy reported by a collision, and keeps a handle to the
 * latest one.
 */
#include "logiccomponents/TriggerLogic.h"

#include "GameObject.h"
#include "logiccomponents/EnemyLogic.h"
#include "physics/BoxCollider.h"
#include "platform/os/Assert.h"

#include <cstddef>

void TriggerLogic::Initialize()
{
    SubscribeToCollisions();
}

void TriggerLogic::OnCollision(BoxCollider* other)
{
    GameObject* object = other != nullptr ? other->GetOwner() : nullptr;
    // An object already waiting for destruction is passed over, so it cannot replace the enemy
    // remembered in mLastEnemy.
    if (object == nullptr || object->mbPendingDestroy || object->Tag != static_cast<int>(ObjectTag::Enemy))
        return;
    EnemyLogic* enemy = object->GetComponent<EnemyLogic>();
    TARKEL_ASSERT(enemy != NULL);
    if (enemy == nullptr)
        return;
    mLastEnemy = object->GetHandle();
    enemy->mbAlerted = true;
}
