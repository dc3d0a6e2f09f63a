#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "statemachine/State.h"

class AnimationChange;
class BoxCollider;
class Health;
class ParticleSystem;
class PlayerInfo;
class PlayerMovement;
class SoundEmitter;
class Sprite;

// The companion's two machines. Movement: it floats 150 units behind the hero and 80 above him, closing 5 %
// of the distance a frame, and with a full charge the explosion input sets off its blast. Healing: the heal
// input toggles healing of the hero, paid for with the charge. The hero is kept as a handle, so a removed
// hero is skipped.

class CompanionMoveState : public TState<CompanionMoveState>
{
public:
    static constexpr float kBehind = 150.0f;
    static constexpr float kAbove = 80.0f;
    static constexpr float kCloseRate = 0.05f;

    using TState::TState;
    // The companion joins the hero: the charge starts to count and the spin is unlocked.
    void OnEnter() override;
    void OnUpdate() override;

    GameObject* mOwner = nullptr;
    ObjectHandle mPlayer;
    Vec2 mOffset;
    Vec2 mTarget;
};

class CompanionIddle : public TState<CompanionIddle>
{
public:
    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
};

class CompanionHeal : public TState<CompanionHeal>
{
public:
    static constexpr float kStartRate = 0.01f;
    static constexpr float kRateStep = 0.001f;
    static constexpr float kRateCap = 0.5f;
    static constexpr float kChargePerFrame = 0.01f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    ObjectHandle mPlayer;
    ParticleSystem* mParticles = nullptr;
    float mHealRate = kStartRate;
};

class CompanionExplosion : public TState<CompanionExplosion>
{
public:
    static constexpr float kChargeTime = 1.5f;
    static constexpr float kBlastTime = 2.2f;
    static constexpr float kEndTime = 3.5f;
    static constexpr float kBlastEndScale = 2000.0f;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    // The charge is spent whatever the blast did.
    void OnExit() override;

    AnimationChange* mAnimation = nullptr;
    ParticleSystem* mChargeParticles = nullptr;
    ObjectHandle mBlast;
    float mTime = 0.0f;
    float mShakeCount = 0.0f;
    int mFlipSign = -1;
    float mRadius = 100.0f;
    int mEmitRate = 0;
    bool mbBlastSpawned = false;
};

// The companion's blast ("explosion3"): its particles burst for two frames while it grows to 2000 units, and
// every Galtzagorri it touches dies. Nothing is saved.
class ExplosionLogic : public THeaderOnly<ExplosionLogic, ILogic>
{
public:
    static constexpr float kMaxWidth = 2000.0f;

    void Initialize() override;
    void Update() override;
    void OnCollision(BoxCollider* other) override;

    BoxCollider* mCollider = nullptr;
    ParticleSystem* mParticles = nullptr;
    Sprite* mSprite = nullptr;
    int mEmitFrames = 2;
    int mFrameCount = 0;
};
