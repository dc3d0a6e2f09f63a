/*
 * Decides which of three attacks a state begins, from the input and one timer per attack.
 * StartAction tests the heavy blow, the tackle and the spin in that order and returns at the first
 * that fires, so one call starts at most one of them. Advance adds the passed time to all three
 * timers, whichever attack was last started.
 */
#include "playerlogic/PlayerActionClock.h"

#include "GameClass.h"
#include "playerlogic/PlayerControls.h"
#include "playerlogic/PlayerInfo.h"
#include "statemachine/StateMachine.h"

void SwitchState(StateMachine* machine, const char* name)
{
    if (machine == nullptr)
        return;
    if (State* state = machine->FindState(name))
        machine->mNext = state;
}

// Replaces the member defaults: from the first entry on the tackle waits 0.3 instead of 0.2 and
// the spin 2.0 instead of 1.0.
void PlayerActionClock::OnEntry()
{
    mHammerCooldown = kHammerCooldown;
    mTackleCooldown = kTackleCooldown;
    mSpinCooldown = kSpinCooldown;
}

bool PlayerActionClock::StartAction(StateMachine* machine, const PlayerInfo* info)
{
    const bool inWater = (*GameClass::GetInstance())->mbPlayerInWater;
    // Held input is enough here, so keeping the key down starts the blow again once its timer
    // passes the cooldown; the tackle asks for a press instead.
    if (mHammerTimer > mHammerCooldown &&
        (controls::KeyHeld(SDLK_x) || controls::ButtonHeld(controls::kButtonX)))
    {
        SwitchState(machine, "PlayerSuperHammerHitState");
        mHammerTimer = 0.0f;
        return true;
    }
    const bool nearInteractable = info != nullptr && info->mbNearInteractable;
    if (mTackleTimer > mTackleCooldown && !nearInteractable && !inWater &&
        (controls::KeyPressed(SDLK_c) || controls::ButtonPressed(controls::kButtonA)))
    {
        SwitchState(machine, "PlayerTackleState");
        mTackleTimer = 0.0f;
        return true;
    }
    const bool spinUnlocked = info != nullptr && info->mbSpinUnlocked;
    if (mSpinTimer > mSpinCooldown && !inWater && spinUnlocked &&
        (controls::ButtonHeld(controls::kButtonB) || controls::KeyHeld(SDLK_v)))
    {
        SwitchState(machine, "PlayerHammerSpinState");
        mSpinTimer = 0.0f;
        return true;
    }
    return false;
}

void PlayerActionClock::Advance(float dt)
{
    mHammerTimer += dt;
    mTackleTimer += dt;
    mSpinTimer += dt;
}
