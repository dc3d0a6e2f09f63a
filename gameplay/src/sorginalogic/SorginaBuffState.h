#pragma once

#include "ObjectHandle.h"
#include "sorginalogic/SpellSupport.h"

#include <vector>

class AnimationChange;
class ParticleSystem;
class SpineAnimation;

// The spell every witch shares: she picks one enemy within "range" that no witch has buffed yet, plays
// "Fury" while her beam (the second link of her particle chain) flies to it, laughs after a second, and at
// the end of "Fury" (or when the enemy is being removed) marks it buffed. The enemy is kept by handle and
// the beam aims at a copy of its position, so nothing points into an enemy that goes. Saved: "range",
// "show_range".
class SorginaBuffState : public TCopiedState<SorginaBuffState>
{
public:
    static constexpr float kDefaultRange = 1000.0f;

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;
    bool Edit() override;
    void DebugDraw() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;

    ParticleSystem* mParticles = nullptr;
    ObjectHandle mTarget;
    std::vector<ObjectHandle> mCandidates;
    float range = kDefaultRange;
    bool show_range = false;
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    bool mbLaughed = false;
    AnimationChange* mAnimation = nullptr;
    SpineAnimation* mAnimationComp = nullptr;

private:
    void GatherCandidates(const GameObject& witch);
    void ReturnToIdle();
    // Ends the buff: the mark, the beam stopped, the candidates forgotten.
    void Finish(GameObject* target);
};
