#pragma once

class PlayerInfo;
class StateMachine;

// The heavy blow, the tackle and the spin as the hero's resting states start them: each action waits for
// its own cooldown, counted by this state's own timers. The timers advance only while their state updates
// and restart only when their action starts.
struct PlayerActionClock
{
    static constexpr float kHammerCooldown = 0.05f;
    static constexpr float kTackleCooldown = 0.3f;
    static constexpr float kSpinCooldown = 2.0f;

    // Every entry sets the cooldowns again; the timers run on.
    void OnEntry();
    // Starts the first action whose cooldown has passed and whose input is down: the switch is asked of the
    // machine by state name (a name it lacks changes nothing) and that action's timer restarts. True when
    // one fired.
    bool StartAction(StateMachine* machine, const PlayerInfo* info);
    void Advance(float dt);

    float mHammerTimer = 0.0f;
    float mHammerCooldown = 0.05f;
    float mTackleTimer = 0.0f;
    float mTackleCooldown = 0.2f;
    float mSpinTimer = 0.0f;
    float mSpinCooldown = 1.0f;
};

// Makes the named state the machine's next one when the machine holds it.
void SwitchState(StateMachine* machine, const char* name);
