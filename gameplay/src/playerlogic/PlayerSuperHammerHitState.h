#pragma once

#include "ObjectHandle.h"
#include "statemachine/State.h"

class AnimationChange;
class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;

// The heavy blow: charges while the attack input is held. Let go before the charge is full it becomes the
// hammer swing; let go after, the hero lunges, the "SuperHit" box appears in front of him and the camera
// shakes, and he runs again 0.22 s past the strike.
class PlayerSuperHammerHitState : public TState<PlayerSuperHammerHitState>
{
public:
    static constexpr float kChargeTime = 1.0f;
    static constexpr float kHitDistance = 150.0f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;

    // The blow's hit box; it ends its own life.
    ObjectHandle mSuperHit;
    GameObject* mOwner = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    Health* mHealth = nullptr;
    PlayerMovement* mDirection = nullptr;
    AnimationChange* mAnimation = nullptr;
    bool mbFullyCharged = false;
    bool mbReleased = false;
    bool mbSpawned = false;
    float mLungeSpeed = 2.5f;
    float mPostReleaseTimer = 0.0f;
    float mChargeTimer = 0.0f;
    float mChargeTime = kChargeTime;
};
