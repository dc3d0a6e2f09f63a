/*
 * Moves the character between cutting, a transition and talking, depending on whether the hero is
 * within the talk radius. Both directions pass through the transition state, which picks the next
 * state only when its animation has run out. Each OnEnter calls Begin first, since the radius test
 * and the animation calls use what it sets.
 */
#include "basajaunlogic/BasajaunStates.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/StateHelpers.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

void BasajaunState::Begin(const char* animation)
{
    GameObject* hero = FindLevelObject("player");
    mHero = hero != nullptr ? hero->GetHandle() : ObjectHandle{};
    GameObject* owner = StateOwner(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation(animation, true);
    mTalkRadius = kTalkRadius;
}

bool BasajaunState::HeroWithinRadius() const
{
    const GameObject* hero = mHero.Get();
    const GameObject* owner = StateOwner(*this);
    if (hero == nullptr || owner == nullptr)
        return false;
    const Vec2 d = hero->mPosition - owner->mPosition;
    // Comparing squares avoids a square root. A hero exactly on the radius counts as outside.
    return mTalkRadius * mTalkRadius > d.x * d.x + d.y * d.y;
}

void BasajaunIddleState::OnEnter()
{
    Begin("Cutting Iddle");
}

void BasajaunIddleState::OnUpdate()
{
    if (HeroWithinRadius())
        SwitchState(*this, "BasajaunTransitionState");
}

void BasajaunTransitionState::OnEnter()
{
    Begin("Transition Iddle");
    mTimer = 0.0f;
    // Read after Begin, so that the length is that of the transition just started.
    mAnimationLength = TrackEnd(mAnimation != nullptr ? mAnimation->AnimationComp() : nullptr);
}

void BasajaunTransitionState::OnUpdate()
{
    mTimer += FrameTime();
    if (mAnimation != nullptr && mAnimation->AnimationComp() != nullptr)
        mAnimation->AnimationComp()->mbFlipX = false;
    // Distance is tested again here, so a hero who left during the transition sends the character
    // back to cutting.
    if (mTimer >= mAnimationLength)
        SwitchState(*this, HeroWithinRadius() ? "BasajaunTalkState" : "BasajaunIddleState");
}

void BasajaunTalkState::OnEnter()
{
    Begin("Talking Iddle");
}

void BasajaunTalkState::OnUpdate()
{
    if (!HeroWithinRadius())
        SwitchState(*this, "BasajaunTransitionState");
}
