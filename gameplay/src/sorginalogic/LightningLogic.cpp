/*
 * Damages the hero on the first contact that finds his health, and ignores him after that.
 */
#include "sorginalogic/LightningLogic.h"

#include "GameObject.h"
#include "logiccomponents/Health.h"
#include "physics/BoxCollider.h"
#include "platform/os/Assert.h"

void LightningLogic::Initialize()
{
    SubscribeToCollisions();
    mbHit = false;
}

void LightningLogic::OnCollision(BoxCollider* other)
{
    GameObject* hero = other != nullptr ? other->GetOwner() : nullptr;
    if (mbHit || hero == nullptr || hero->Tag != static_cast<int>(ObjectTag::Player))
        return;
    // A bolt already marked for removal does no more damage.
    if (mOwner != nullptr && mOwner->mbPendingDestroy)
        return;
    Health* player_life = hero->GetComponent<Health>();
    TARKEL_ASSERT(player_life != NULL);
    if (player_life == nullptr)
        return;
    // Only for this contact: the hero's health is never kept beyond it.
    player_life->TakeDamage(kDamage);
    // Set after the damage, so a contact that found no Health does not use up the hit.
    mbHit = true;
}
