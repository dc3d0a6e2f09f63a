#pragma once

#include "sorginalogic/SpellSupport.h"

class AnimationChange;
class SpineAnimation;

// A witch's shot: "Attack" plays, and at half its length one projectile leaves 100 units from her towards
// the hero, with its sound; then she goes back to the first of her return states that her machine holds.
// One projectile a visit, even in a machine without a return state.
class SorginaShotState : public State
{
public:
    struct Shot
    {
        const char* mProjectile;
        // Spawned when the shot leaves, following the witch; null for none.
        const char* mShotSound;
        // Spawned on entry, following the witch; null for none.
        const char* mEntrySound;
        const char* mReturn;
        // A second return state, named after the first (the boss-fight witch's); null for none.
        const char* mBossReturn;
    };

    using State::State;
    void OnEnter() override;
    void OnUpdate() override;
    virtual const Shot& GetShot() const = 0;

    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    AnimationChange* mAnimation = nullptr;
    SpineAnimation* mAnimationComp = nullptr;
    bool mbFired = false;
};

class SorginaNormalShotState : public TCopiedState<SorginaNormalShotState, SorginaShotState>
{
public:
    static constexpr Shot kShot{"normalproj", "SFXEmitterSorShort1", nullptr, "Sorgina1IdleState",
                                "ABSorgina1"};
    using TCopiedState::TCopiedState;
    const Shot& GetShot() const override { return kShot; }
};

class SorginaSmartShotState : public TCopiedState<SorginaSmartShotState, SorginaShotState>
{
public:
    static constexpr Shot kShot{"smartproj", "SFXEmitterSorShort2", nullptr, "Sorgina1IdleState", nullptr};
    using TCopiedState::TCopiedState;
    const Shot& GetShot() const override { return kShot; }
};

class SorginaDebufState : public TCopiedState<SorginaDebufState, SorginaShotState>
{
public:
    static constexpr Shot kShot{"debufproj", nullptr, "SFXEmitterSorgMock", "Sorgina2IdleState", nullptr};
    using TCopiedState::TCopiedState;
    const Shot& GetShot() const override { return kShot; }
};

class SorginaBombShotState : public TCopiedState<SorginaBombShotState, SorginaShotState>
{
public:
    static constexpr Shot kShot{"bombproj", "SFXEmitterSorLaugh5", nullptr, "Sorgina2IdleState",
                                "ABSorgina2"};
    using TCopiedState::TCopiedState;
    const Shot& GetShot() const override { return kShot; }
};
