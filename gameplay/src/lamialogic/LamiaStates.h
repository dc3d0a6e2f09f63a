#pragma once

#include "ObjectHandle.h"
#include "Property.h"
#include "math/Vec2.h"
#include "statemachine/State.h"

#include <cstddef>

class AnimationChange;
class BackgroundMusicLogic;
class EnemyLogic;
class Health;
class SpineAnimation;

// The Lamia, a water creature: it swims unseen towards the hero, takes up a spot beside him, rises, shoots
// one projectile and dives again. Its hits arrive through its EnemyLogic (1 hammer, 3 heavy blow), its hit
// points in its Health (30 on the first chase). Only the chase has settings ("mVelocity", "range"), and
// those are replaced on every entry.
class LamiaState : public State
{
public:
    using State::State;

protected:
    // Finds the owner's components; each state checks the ones it needs.
    void Cache();
    // Plays the animation (the direction suffix unless exact); with measure, applies it at once, takes
    // its length (scaled by the skeleton's speed) and turns the art to face east.
    void StartAnimation(const char* name, bool exact, bool measure);
    // A failed check reports expression, as the assertion does.
    static void Check(bool ok, const char* expression);
    int LastHit() const;
    bool IsDead() const;
    void Advance();

public:
    ObjectHandle mOwner;
    AnimationChange* mAnimation = nullptr;
    EnemyLogic* mEnemyLogic = nullptr;
    Health* mLife = nullptr;
    SpineAnimation* mAnimationComp = nullptr;
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
};

template <typename T> class TLamiaState : public LamiaState
{
public:
    using LamiaState::LamiaState;
    TypeNode* RegisterType() override { return RegisterStateType<T>(); }
    State* Clone() override { return new T(static_cast<const T&>(*this)); }
};

// Under water ("Lamia_Burbujis"): towards the hero while he is 850 to 1250 away; nearer, to a spot 700 to
// his left or right, fleeing at three times the speed when he comes within 450; surfaces at the spot or
// with the hero 900 or more away.
class LamiaChaseState : public TLamiaState<LamiaChaseState>
{
public:
    static constexpr float kRange = 750.0f;
    static constexpr float kVelocity = 5.0f;
    static constexpr float kOuterRange = 1250.0f;
    static constexpr float kHitPoints = 30.0f;
    static constexpr float kRetreatDistance = 850.0f;
    static constexpr float kFleeDistance = 450.0f;
    static constexpr float kSurfaceDistance = 900.0f;
    static constexpr float kArrival = 20.0f;
    static constexpr float kSideOffset = 700.0f;
    static constexpr float kFleeFactor = 3.0f;
    static constexpr float kForgetFactor = 1.3f;

    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    bool Edit() override;
    void DebugDraw() override;
    // Both keys required, each a number (a boolean counts as 0 or 1).
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;

    ObjectHandle mPlayer;
    Vec2 mRetreatPoint;
    float mVelocity = kVelocity;
    float range = kRange;
    float mOuterRange = kOuterRange;
    bool mbRetreatChosen = false;
    bool mbFleeing = false;

private:
    void ChooseRetreatPoint(const GameObject& player);
};

// Surfacing ("Lamia_ComingOut"), then the attack.
class LamiaLeaveWaterState : public TLamiaState<LamiaLeaveWaterState>
{
public:
    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
};

// Out of the water ("Lamia_Attack"): one "normalproj" at 4/7 of the animation, then the dive; the lake's
// fight music holds meanwhile.
class LamiaAttackState : public TLamiaState<LamiaAttackState>
{
public:
    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    ObjectHandle mPlayer;
    bool mbShotFired = false;

private:
    BackgroundMusicLogic* Music() const;
};

// Diving ("Lamia_GoingIn"), then the chase.
class LamiaEnterWaterState : public TLamiaState<LamiaEnterWaterState>
{
public:
    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
};

// Stunned by a heavy blow while half out of the water ("Lamia_Stunned", three times its length). A heavy
// blow stays pending for the chase.
class LamiaStunState : public TLamiaState<LamiaStunState>
{
public:
    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
};

// A hammer blow ("Lamia_Hurt"): 10 damage on entry.
class Lamia_HammerHit : public TLamiaState<Lamia_HammerHit>
{
public:
    static constexpr float kDamage = 10.0f;

    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;

    float mDamage = kDamage;
};

// A heavy blow: the running animation starts over and "damage" (20) is dealt on entry.
class Lamia_SuperHammerHit : public LamiaState
{
public:
    static constexpr float kDamage = 20.0f;

    explicit Lamia_SuperHammerHit(const char* name);
    Lamia_SuperHammerHit(const Lamia_SuperHammerHit& other);
    TypeNode* RegisterType() override { return RegisterStateType<Lamia_SuperHammerHit>(); }
    State* Clone() override { return new Lamia_SuperHammerHit(*this); }
    void OnEnter() override;
    void OnUpdate() override;

    PropertyMap mProperties;
    Property<float> mDamage{"damage", &mProperties};
};

// The end ("Lamia_Die"): a kill for the hero and one companion charge on entry; the object goes when the
// animation ends.
class LamiaDieState : public TLamiaState<LamiaDieState>
{
public:
    using TLamiaState::TLamiaState;
    void OnEnter() override;
    void OnUpdate() override;
};
