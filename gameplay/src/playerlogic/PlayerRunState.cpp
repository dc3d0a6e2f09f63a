#include "playerlogic/PlayerRunState.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "playerlogic/PlayerControls.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "playerlogic/PlayerStateLinks.h"

void PlayerRunState::OnEnter()
{
    const PlayerLinks links = FindPlayerLinks(*this);
    mOwner = links.mOwner;
    mRunSpeed = gPlayerRunSpeed;
    mClock.OnEntry();
    mHealth = links.mHealth;
    mAnimation = links.mAnimation;
    mDirection = links.mDirection;
    mPlayerInfo = links.mPlayerInfo;
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("ZodorRun");
}

void PlayerRunState::SetSkeletonSpeedFactor(float factor)
{
    if (mAnimation != nullptr && mAnimation->mAnimationComp != nullptr)
        mAnimation->mAnimationComp->mRelSpeed *= factor;
}

void PlayerRunState::OnUpdate()
{
    if (mPlayerInfo != nullptr && mPlayerInfo->mbFrozen)
        return;
    const Vec2 input = mDirection != nullptr ? mDirection->mMoveInput : Vec2();
    if (input == Vec2(0.0f, 0.0f))
    {
        SwitchState(mMachine, "PlayerIdleState");
        return;
    }
    if (mClock.StartAction(mMachine, mPlayerInfo))
        return;

    // Per frame and not normalised: a diagonal covers more ground, a half-tilted stick half.
    const bool debuffed = mPlayerInfo != nullptr && mPlayerInfo->mbDebuffed;
    const float speed = debuffed ? mRunSpeed / 2.0f : mRunSpeed;
    if (mOwner != nullptr)
        mOwner->Move(input * speed, 1.0f);
    mClock.Advance(FrameTime());

    const bool sprintHeld =
        controls::ButtonHeld(controls::kButtonRightShoulder) || controls::KeyHeld(SDLK_LCTRL);
    if (sprintHeld && !mbSprinting)
    {
        mbSprinting = true;
        SetSkeletonSpeedFactor(2.0f);
        mRunSpeed += kSprintBonus;
    }
    else if (!sprintHeld && mbSprinting)
    {
        mbSprinting = false;
        SetSkeletonSpeedFactor(0.5f);
        mRunSpeed -= kSprintBonus;
    }

    if (mHealth != nullptr && mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}

void PlayerRunState::OnExit()
{
    if (!mbSprinting)
        return;
    mbSprinting = false;
    SetSkeletonSpeedFactor(0.5f);
}
