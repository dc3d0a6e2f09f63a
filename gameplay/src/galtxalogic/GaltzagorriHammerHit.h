#pragma once

#include "galtxalogic/GaltzagorriState.h"
#include "math/Vec2.h"

// The reactions to the hammer (kind 1) and to the heavy blow (kind 3): the damage, a knock-back away from
// the hero, the hurt animation at half speed with a red flash and the hurt cry; then back to the chase, or
// to death when the health is gone. Hits that land meanwhile are discarded.
class GaltzagorriHitReaction : public GaltzagorriState
{
public:
    using GaltzagorriState::GaltzagorriState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    Vec2 mAwayDirection;
    float mDamage = 10.0f;
    float mKnockbackSpeed = 5000.0f;

protected:
    // Advances the reaction's own clock; true when it is over.
    virtual bool Ended() = 0;
    virtual void Restart() = 0;
};

class Galtzagorri_HammerHit : public GaltzagorriHitReaction
{
public:
    static constexpr float kStun = 30.0f;
    static constexpr float kStunStep = 1.5f;

    explicit Galtzagorri_HammerHit(const char* name);
    TypeNode* RegisterType() override { return RegisterStateType<Galtzagorri_HammerHit>(); }
    State* Clone() override;

    float mStunCounter = 0.0f;

protected:
    bool Ended() override;
    void Restart() override { mStunCounter = kStun; }
};

class Galtzagorri_SuperHammerHit : public GaltzagorriHitReaction
{
public:
    static constexpr float kLength = 0.5f;

    explicit Galtzagorri_SuperHammerHit(const char* name);
    TypeNode* RegisterType() override { return RegisterStateType<Galtzagorri_SuperHammerHit>(); }
    State* Clone() override;

    float mTimer = 0.0f;

protected:
    bool Ended() override { return mTimer >= kLength; }
    void Restart() override { mTimer = 0.0f; }
    void OnUpdate() override;
};
