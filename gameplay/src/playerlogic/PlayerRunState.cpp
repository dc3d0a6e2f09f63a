/*
 * Moves the hero by his move input, scaled by a speed taken on entry, until the input ends, an
 * action starts or his hit points run out. Sprinting changes that speed and the skeleton's speed
 * together, and mbSprinting remembers whether the change is in force. While he is frozen the
 * update stops before all of this, the death test included.
 */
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
    const PlayerLinks links = CheckedLinksOf(*this);
    mRunSpeed = gPlayerRunSpeed;
    mClock.OnEntry();
    if (links.mAnimation != nullptr)
        links.mAnimation->ChangeAnimation("ZodorRun");
}

// Multiplies whatever speed is set, so each factor of 2 needs exactly one 0.5 to undo it: 1
// becomes 2, then 1 again.
void PlayerRunState::SetSkeletonSpeedFactor(AnimationChange* animation, float factor)
{
    if (SpineAnimation* skeleton = animation != nullptr ? animation->AnimationComp() : nullptr)
        skeleton->mRelSpeed *= factor;
}

void PlayerRunState::OnUpdate()
{
    const PlayerLinks links = LinksOf(*this);
    if (links.mPlayerInfo != nullptr && links.mPlayerInfo->mbFrozen)
        return;
    const Vec2 input = links.mDirection != nullptr ? links.mDirection->mMoveInput : Vec2();
    if (input == Vec2(0.0f, 0.0f))
    {
        SwitchState(mMachine, "PlayerIdleState");
        return;
    }
    if (mClock.StartAction(mMachine, links.mPlayerInfo))
        return;

    // Per frame and not normalised: a diagonal covers more ground, a half-tilted stick half.
    const bool debuffed = links.mPlayerInfo != nullptr && links.mPlayerInfo->mbDebuffed;
    // The debuff halves the sprint bonus too: entered on land and sprinting, (10 + 10) / 2 = 10.
    const float speed = debuffed ? mRunSpeed / 2.0f : mRunSpeed;
    if (links.mOwner != nullptr)
        links.mOwner->Move(input * speed, 1.0f);
    mClock.Advance(FrameTime());

    const bool sprintHeld =
        controls::ButtonHeld(controls::kButtonRightShoulder) || controls::KeyHeld(SDLK_LCTRL);
    // Acts only when the key's state changes. The move above is already done, so the new speed
    // counts from the next frame.
    if (sprintHeld && !mbSprinting)
    {
        mbSprinting = true;
        SetSkeletonSpeedFactor(links.mAnimation, 2.0f);
        mRunSpeed += kSprintBonus;
    }
    else if (!sprintHeld && mbSprinting)
    {
        mbSprinting = false;
        SetSkeletonSpeedFactor(links.mAnimation, 0.5f);
        mRunSpeed -= kSprintBonus;
    }

    if (links.mHealth != nullptr && links.mHealth->mHitPoints <= 0.0f)
        SwitchState(mMachine, "PlayerDeathState");
}

void PlayerRunState::OnExit()
{
    if (!mbSprinting)
        return;
    mbSprinting = false;
    // mRunSpeed may stay raised here, since OnEnter reads it afresh.
    SetSkeletonSpeedFactor(LinksOf(*this).mAnimation, 0.5f);
}
