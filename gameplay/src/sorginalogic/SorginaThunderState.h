#pragma once

#include "ObjectHandle.h"
#include "sorginalogic/SpellSupport.h"

class AnimationChange;
class SpineAnimation;
class ThunderStrike;

// The thunder spell: "Fury" plays and a strike falls at a random point within "max_radious" of where the
// hero stands (the drawn angle taken as radians); the witch waits until it is done, and leaving the state
// removes the strike. A "max_radious" of 0 strikes the hero's own spot. Saved: "max_radious".
class ThunderSpellState : public State
{
public:
    static constexpr int kDefaultRadius = 500;

    using State::State;
    void OnEnter() override;
    void OnExit() override;
    bool Edit() override;
    void DebugDraw() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;

    // The strike's logic while its object exists.
    ThunderStrike* GetStrike() const;
    // The strike is done, or gone: either way nothing more will fall.
    bool StrikeOver() const;

    ObjectHandle mPlayer;
    ObjectHandle mThunder;
    int max_radious = kDefaultRadius;
    int mRadius = 0;
    int mAngle = 0;
    AnimationChange* mAnimation = nullptr;
    SpineAnimation* mAnimationComp = nullptr;

protected:
    virtual const char* Archetype() const = 0;
};

// The arena witch 3's thunder, with the screen's flash; back to her idle state when it is done.
class SorginaThunderState : public TCopiedState<SorginaThunderState, ThunderSpellState>
{
public:
    using TCopiedState::TCopiedState;
    void OnUpdate() override;

protected:
    const char* Archetype() const override { return "thunder"; }
};

// The boss-fight witch 3's thunder, without the flash; she screams after a second.
class ABSorginaThunderState : public TCopiedState<ABSorginaThunderState, ThunderSpellState>
{
public:
    static constexpr float kScreamAfter = 1.0f;

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    float mTimer = 0.0f;
    bool mbScreamed = false;

protected:
    const char* Archetype() const override { return "thundernolight"; }
};
