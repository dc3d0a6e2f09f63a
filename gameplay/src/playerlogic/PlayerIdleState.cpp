#include "playerlogic/PlayerIdleState.h"

#include "GameLookup.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "playerlogic/PlayerStateLinks.h"

void PlayerIdleState::OnEnter()
{
    const PlayerLinks links = FindPlayerLinks(*this);
    mOwner = links.mOwner;
    mDirection = links.mDirection;
    mHealth = links.mHealth;
    mAnimation = links.mAnimation;
    mPlayerInfo = links.mPlayerInfo;
    mClock.OnEntry();
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("ZodorIddle");
}

void PlayerIdleState::OnUpdate()
{
    if (mPlayerInfo != nullptr && mPlayerInfo->mbFrozen)
        return;
    if (mDirection != nullptr && mDirection->mMoveInput != Vec2(0.0f, 0.0f))
    {
        SwitchState(mMachine, "PlayerRunState");
        return;
    }
    if (mClock.StartAction(mMachine, mPlayerInfo))
        return;
    mClock.Advance(FrameTime());
    if (mHealth != nullptr && mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}
