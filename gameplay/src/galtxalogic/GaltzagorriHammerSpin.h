#pragma once

#include "ObjectHandle.h"
#include "galtxalogic/GaltzagorriState.h"
#include "math/Vec2.h"

// Caught by the hero's spinning hammer: the Galtzagorri is whirled around him on the ellipse of the
// "tornado" hit box, bobbing above its shadow and taking a little more damage every update, and is flung
// away when the spin ends.
class Galtzagorri_HammerSpin : public TGaltzagorriState<Galtzagorri_HammerSpin>
{
public:
    static constexpr float kDamageStep = 0.001f;
    static constexpr float kStartAngularSpeed = 0.001f;
    static constexpr float kAngularAcceleration = 0.0005f;
    static constexpr float kBobStart = 4.712389f;
    static constexpr float kBobStep = 0.1f;
    static constexpr float kBobHeight = 100.0f;
    static constexpr float kLift = 200.0f;
    static constexpr float kTurnPerUpdate = 0.1f;
    static constexpr float kFlingSpeed = 1000.0f;
    static constexpr float kHealOnRelease = 10.0f;

    using TGaltzagorriState::TGaltzagorriState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    ObjectHandle mPlayer;
    ObjectHandle mTornado;
    Vec2 mAwayDirection;
    float mTimer = 0.0f;
    float mAngle = 0.0f;
    float mAngularSpeed = kStartAngularSpeed;
    float mBobPhase = kBobStart;
    float mRadius = 0.0f;
    float mSavedShadowOffset = 0.0f;
    float mSpinDamage = 0.0f;
};
