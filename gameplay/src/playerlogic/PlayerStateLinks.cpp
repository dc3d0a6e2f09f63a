#include "playerlogic/PlayerStateLinks.h"

#include "GameObject.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"

PlayerLinks FindPlayerLinks(const State& state)
{
    PlayerLinks links;
    links.mOwner = state.mActor != nullptr ? state.mActor->GetOwner() : nullptr;
    TARKEL_ASSERT(links.mOwner != nullptr);
    if (links.mOwner == nullptr)
        return links;
    GameObject& owner = *links.mOwner;
    links.mPlayerInfo = owner.GetComponent<PlayerInfo>();
    TARKEL_ASSERT(links.mPlayerInfo != nullptr);
    links.mDirection = owner.GetComponent<PlayerMovement>();
    TARKEL_ASSERT(links.mDirection != nullptr);
    links.mHealth = owner.GetComponent<Health>();
    TARKEL_ASSERT(links.mHealth != nullptr);
    links.mAnimation = owner.GetComponent<AnimationChange>();
    TARKEL_ASSERT(links.mAnimation != nullptr);
    return links;
}
