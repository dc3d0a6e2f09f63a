#pragma once

#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "sorginalogic/SpellSupport.h"

class AnimationChange;
class SpineAnimation;

// The third witch's summoning: two pentagrams appear at "spawn1" and "spawn2" (offsets from the witch)
// while "Fury" plays; at its end a Galtzagorri stands on each, the pentagrams go and she returns to idle.
// Two enemies a visit, even in a machine without her idle state. Saved: "spawn1", "spawn2".
class SorginaSummonState : public TCopiedState<SorginaSummonState>
{
public:
    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;
    bool Edit() override;
    void DebugDraw() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;

    Vec2 spawn1{-200.0f, 0.0f};
    Vec2 spawn2{200.0f, 0.0f};
    ObjectHandle mPentagram1;
    ObjectHandle mPentagram2;
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    AnimationChange* mAnimation = nullptr;
    SpineAnimation* mAnimationComp = nullptr;
    bool mbSummoned = false;
};
