/*
 * Waits for a reason to leave standing, tested in a fixed order: move input first, then the
 * actions offered by the clock, then lost health. The first two end the update early, so the clock
 * advances only when neither applied.
 */
#include "playerlogic/PlayerIdleState.h"

#include "GameLookup.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "playerlogic/PlayerStateLinks.h"

void PlayerIdleState::OnEnter()
{
    const PlayerLinks links = CheckedLinksOf(*this);
    mClock.OnEntry();
    if (links.mAnimation != nullptr)
        links.mAnimation->ChangeAnimation("ZodorIddle");
}

void PlayerIdleState::OnUpdate()
{
    const PlayerLinks links = LinksOf(*this);
    // Frozen skips everything below: no switch, no clock time, no health check.
    if (links.mPlayerInfo != nullptr && links.mPlayerInfo->mbFrozen)
        return;
    if (links.mDirection != nullptr && links.mDirection->mMoveInput != Vec2(0.0f, 0.0f))
    {
        SwitchState(mMachine, "PlayerRunState");
        return;
    }
    if (mClock.StartAction(mMachine, links.mPlayerInfo))
        return;
    mClock.Advance(FrameTime());
    if (links.mHealth != nullptr && links.mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}
