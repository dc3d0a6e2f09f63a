#pragma once

#include "ObjectHandle.h"
#include "math/Color.h"
#include "sorginalogic/SpellSupport.h"

class AkerbeltzLogic;

// The final boss's phases. Phase i (1..3) belongs to witch i: it lets her cast, releases the arena's waves
// once, lifts her protection (and removes her stalactite) when that group of waves is beaten, and after she
// has fallen plays "Hurt" three times over and moves on. From phase 2 an attack every 5 s; phase 4 is a
// last flurry that ends after 20 s of its own in the boss's defeat.
class AkerbeltzState : public State
{
public:
    static constexpr float kAttackInterval = 5.0f;

    using State::State;
    // Plays "Idle" as every phase and attack leaves.
    void OnExit() override;

    // Looks up the owner's AkerbeltzLogic ("mLogic != nullptr").
    AkerbeltzLogic* FindLogic();

    AkerbeltzLogic* mLogic = nullptr;
};

// What phases 1 to 3 share: the waves of the phase, the protection of their witch and the hurt when she
// falls.
class AkerbeltzWitchPhase : public AkerbeltzState
{
public:
    using AkerbeltzState::AkerbeltzState;
    void OnEnter() override;
    void OnUpdate() override;

    float mAttackTimer = 0.0f;
    float mAttackInterval = kAttackInterval;
    int mNextAttack = 1;
    bool mbHurtStarted = false;
    float mHurtTimer = 0.0f;
    float mHurtLength = 0.0f;

protected:
    virtual int Witch() const = 0;
    // The flag that keeps the phase's waves from being released twice; null for phase 1, which releases
    // them on every entry (it is entered once).
    virtual bool* WavesStarted() = 0;
    // The attack named when the interval is up, or null for none.
    virtual const char* Attack() { return nullptr; }
    // Sets the flags of the next phase and names it.
    virtual void NextPhase() = 0;
};

class AkerbeltzFase1 : public TCopiedState<AkerbeltzFase1, AkerbeltzWitchPhase>
{
public:
    using TCopiedState::TCopiedState;

protected:
    int Witch() const override { return 1; }
    bool* WavesStarted() override { return nullptr; }
    void NextPhase() override;
};

class AkerbeltzFase2 : public TCopiedState<AkerbeltzFase2, AkerbeltzWitchPhase>
{
public:
    using TCopiedState::TCopiedState;

protected:
    int Witch() const override { return 2; }
    bool* WavesStarted() override;
    const char* Attack() override { return "AkerbeltzNormalShot"; }
    void NextPhase() override;
};

class AkerbeltzFase3 : public TCopiedState<AkerbeltzFase3, AkerbeltzWitchPhase>
{
public:
    using TCopiedState::TCopiedState;
    void OnUpdate() override;

protected:
    int Witch() const override { return 3; }
    bool* WavesStarted() override;
    const char* Attack() override;
    void NextPhase() override;
};

class AkerbeltzFase4 : public TCopiedState<AkerbeltzFase4, AkerbeltzState>
{
public:
    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    float mAttackTimer = 0.0f;
    float mAttackInterval = kAttackInterval;
    int mNextAttack = 1;
};

// The defeat: "Hurt", the music fades out, the screen fades to black while the boss sinks, and after one
// "Hurt" the title level is asked for.
class AkerbeltzDeath : public TCopiedState<AkerbeltzDeath, AkerbeltzState>
{
public:
    static constexpr float kFadeStep = 0.01f;
    static constexpr float kSinkSpeed = 10.0f;
    static constexpr const char* kNextLevel = "Testing";

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    ObjectHandle mFader;
    Color mFadeColor{0.0f, 0.0f, 0.0f, 0.0f};
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
};
