/*
 * Gathers the hero's components for his states by going from the state to its Actor and on to the
 * owner. A missing part comes back as null and stops nothing, so callers test each pointer before
 * use; the checked form also reports the gaps.
 */
#include "playerlogic/PlayerStateLinks.h"

#include "GameCheck.h"
#include "GameObject.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"

PlayerLinks LinksOf(const State& state)
{
    PlayerLinks links;
    links.mOwner = state.mActor != nullptr ? state.mActor->GetOwner() : nullptr;
    // The members default to null, so this result has no component set.
    if (links.mOwner == nullptr)
        return links;
    const GameObject& owner = *links.mOwner;
    links.mPlayerInfo = owner.GetComponent<PlayerInfo>();
    links.mDirection = owner.GetComponent<PlayerMovement>();
    links.mHealth = owner.GetComponent<Health>();
    links.mAnimation = owner.GetComponent<AnimationChange>();
    return links;
}

PlayerLinks CheckedLinksOf(const State& state)
{
    const PlayerLinks links = LinksOf(state);
    GAME_CHECK(links.mOwner != nullptr);
    // Without an owner the rest is null as well, and one report is enough.
    if (links.mOwner == nullptr)
        return links;
    GAME_CHECK(links.mPlayerInfo != nullptr);
    GAME_CHECK(links.mDirection != nullptr);
    GAME_CHECK(links.mHealth != nullptr);
    GAME_CHECK(links.mAnimation != nullptr);
    return links;
}
