/*
 * Looks up both objects when the state is entered and subtracts their positions in each update. If
 * either is gone, mDirection keeps its last value.
 */
#include "logiccomponents/EnemyDirectionState.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "statemachine/Actor.h"

void EnemyDirectionState::OnEnter()
{
    GameObject* owner = mActor != nullptr ? mActor->GetOwner() : nullptr;
    mOwner = owner != nullptr ? owner->GetHandle() : ObjectHandle{};
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
}

// The vector is not normalised: its length is the distance.
void EnemyDirectionState::OnUpdate()
{
    const GameObject* owner = mOwner.Get();
    const GameObject* player = mPlayer.Get();
    if (owner != nullptr && player != nullptr)
        mDirection = player->mPosition - owner->mPosition;
}
