/*
 * Dashes the hero along his facing for a short time with a separate hit object carried in front of
 * him. Entry creates the object and resets timer and speed; an update then sets invulnerability,
 * the active flag and the input lock, and either moves him or undoes those settings and asks for
 * running. Exit removes the object and clears the hero's two flags again, because the state can
 * also be left before the timer runs out.
 */
#include "playerlogic/PlayerTackleState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"
#include "playerlogic/HitBoxes.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerCombat.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"

void PlayerTackleState::OnEnter()
{
    mOwner = mActor != nullptr ? mActor->GetOwner() : nullptr;
    TARKEL_ASSERT(mOwner != nullptr);
    // Created before the owner is tested; OnExit takes it away in either case.
    GameObject* tackle = CreateFromArchetype("tackle");
    mTackle = tackle != nullptr ? tackle->GetHandle() : ObjectHandle{};
    mTimer = 0.0f;
    mDuration = kDuration;
    mSpeed = kStartSpeed;
    if (mOwner == nullptr)
        return;
    mDirection = mOwner->GetComponent<PlayerMovement>();
    TARKEL_ASSERT(mDirection != nullptr);
    mTackleLogic = tackle != nullptr ? tackle->GetComponent<TackleLogic>() : nullptr;
    TARKEL_ASSERT(mTackleLogic != nullptr);
    mHealth = mOwner->GetComponent<Health>();
    TARKEL_ASSERT(mHealth != nullptr);
    mPlayerInfo = mOwner->GetComponent<PlayerInfo>();
    TARKEL_ASSERT(mPlayerInfo != nullptr);
    if (tackle != nullptr && mDirection != nullptr)
        PlaceObject(*tackle, mOwner->mPosition + mDirection->mFacing * kBoxDistance);
}

void PlayerTackleState::OnUpdate()
{
    if (mOwner == nullptr)
        return;
    // The box's logic is looked up through its handle: the box may have been removed by somebody else.
    TackleLogic* logic = mTackle.Get<TackleLogic>();
    if (mHealth != nullptr)
        mHealth->mbInvulnerable = true;
    if (logic != nullptr)
        logic->mbActive = true;
    // This also holds mFacing still, so dash and box keep one direction.
    if (mDirection != nullptr)
        mDirection->mbInputLocked = true;

    const Vec2 facing = mDirection != nullptr ? mDirection->mFacing : Vec2();
    if (GameObject* tackle = mTackle.Get())
        PlaceObject(*tackle, mOwner->mPosition + facing * kBoxDistance);
    // With frames of 0.03 s the timer reads 0, 0.03, 0.06 and 0.09: four moves of 50, 51, 52 and
    // 53 units, 206 in all without a debuff. The fifth update ends the tackle.
    if (mDuration > mTimer)
    {
        const bool debuffed = mPlayerInfo != nullptr && mPlayerInfo->mbDebuffed;
        // Only the distance moved is halved; mSpeed itself grows at the same rate.
        mOwner->Move(facing * (debuffed ? mSpeed / 2.0f : mSpeed), 1.0f);
    }
    else
    {
        if (mHealth != nullptr)
            mHealth->mbInvulnerable = false;
        if (logic != nullptr)
            logic->mbActive = false;
        if (mDirection != nullptr)
            mDirection->mbInputLocked = false;
        SwitchState(mMachine, "PlayerRunState");
    }
    mTimer += FrameTime();
    mSpeed += 1.0f;
}

void PlayerTackleState::OnExit()
{
    RemoveObject(mTackle.Get());
    mTackle = {};
    mTackleLogic = nullptr;
    if (mDirection != nullptr)
        mDirection->mbInputLocked = false;
    // A tackle cut short still ends the invulnerability it started.
    if (mHealth != nullptr)
        mHealth->mbInvulnerable = false;
}
