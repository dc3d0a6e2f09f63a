#pragma once

#include "sorginalogic/SpellSupport.h"

class AnimationChange;
class SorginaLogic;

// An arena witch between two spells. Before her arena's fight she only idles; while it runs she draws
// rand() % 10 every update and names a spell of her table (0-1 the buff, then her own spells); once the
// arena is won she lowers her shield and waits for her hit points to run out, then disappears. A witch
// without an arena (no number, or none of 1..3) behaves as after her fight: she casts nothing.
class SorginaIdleState : public State
{
public:
    // The spell names for draws 0-1, 2-5, 6 and 7-9.
    struct SpellTable
    {
        const char* mBuff;
        const char* mLow;
        const char* mSix;
        const char* mHigh;
    };

    using State::State;
    void OnEnter() override;
    void OnUpdate() override;

    // The spell of a draw from 0 to 9.
    static const char* SpellFor(const SpellTable& table, int draw);
    virtual const SpellTable& Spells() const = 0;

    SorginaLogic* mLogic = nullptr;
    AnimationChange* mAnimation = nullptr;
};

class Sorgina1IdleState : public TCopiedState<Sorgina1IdleState, SorginaIdleState>
{
public:
    static constexpr SpellTable kSpells{"SorginaBuffState", "SorginaNormalShotState",
                                        "SorginaNormalShotState", "SorginaSmartShotState"};
    using TCopiedState::TCopiedState;
    const SpellTable& Spells() const override { return kSpells; }
};

class Sorgina2IdleState : public TCopiedState<Sorgina2IdleState, SorginaIdleState>
{
public:
    static constexpr SpellTable kSpells{"SorginaBuffState", "SorginaDebufState", "SorginaBombShotState",
                                        "SorginaBombShotState"};
    using TCopiedState::TCopiedState;
    const SpellTable& Spells() const override { return kSpells; }
};

class Sorgina3IdleState : public TCopiedState<Sorgina3IdleState, SorginaIdleState>
{
public:
    static constexpr SpellTable kSpells{"SorginaBuffState", "SorginaThunderState", "SorginaSummonState",
                                        "SorginaSummonState"};
    using TCopiedState::TCopiedState;
    const SpellTable& Spells() const override { return kSpells; }
};
