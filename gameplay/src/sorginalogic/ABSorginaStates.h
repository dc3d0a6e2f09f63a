#pragma once

#include "ObjectHandle.h"
#include "sorginalogic/SpellSupport.h"

class AkerbeltzLogic;
class Health;

// A witch of the final fight at her post: once the boss's phase of her number has begun she casts her
// spell every interval; when her hit points are gone she tells the boss and disappears.
class ABSorginaState : public State
{
public:
    using State::State;
    void OnEnter() override;
    void OnUpdate() override;

    AkerbeltzLogic* GetBoss() const;

    ObjectHandle mBoss;
    Health* mHealth = nullptr;
    float mTimer = 0.0f;
    float mInterval = 0.0f;

protected:
    virtual int Number() const = 0;
    virtual float Interval() const = 0;
    virtual const char* Spell() const = 0;
};

class ABSorgina1 : public TCopiedState<ABSorgina1, ABSorginaState>
{
public:
    using TCopiedState::TCopiedState;

protected:
    int Number() const override { return 1; }
    float Interval() const override { return 1.5f; }
    const char* Spell() const override { return "SorginaNormalShotState"; }
};

class ABSorgina2 : public TCopiedState<ABSorgina2, ABSorginaState>
{
public:
    using TCopiedState::TCopiedState;

protected:
    int Number() const override { return 2; }
    float Interval() const override { return 3.0f; }
    const char* Spell() const override { return "SorginaBombShotState"; }
};

class ABSorgina3 : public TCopiedState<ABSorgina3, ABSorginaState>
{
public:
    using TCopiedState::TCopiedState;

protected:
    int Number() const override { return 3; }
    float Interval() const override { return 1.5f; }
    const char* Spell() const override { return "ABSorginaThunderState"; }
};
