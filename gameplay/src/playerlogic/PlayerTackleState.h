#pragma once

#include "ObjectHandle.h"
#include "statemachine/State.h"

class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;
class TackleLogic;

// The tackle: for 0.1 s the hero dashes along his facing, invulnerable, accelerating from 50 units a frame,
// with the "tackle" box 100 units ahead of him; then he runs again.
class PlayerTackleState : public TState<PlayerTackleState>
{
public:
    static constexpr float kStartSpeed = 50.0f;
    static constexpr float kDuration = 0.1f;
    static constexpr float kBoxDistance = 100.0f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    // The box goes with the state.
    void OnExit() override;

    GameObject* mOwner = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    ObjectHandle mTackle;
    TackleLogic* mTackleLogic = nullptr;
    PlayerMovement* mDirection = nullptr;
    Health* mHealth = nullptr;
    float mSpeed = kStartSpeed;
    float mTimer = 0.0f;
    float mDuration = kDuration;
};
