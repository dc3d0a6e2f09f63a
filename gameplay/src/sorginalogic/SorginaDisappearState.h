#pragma once

#include "sorginalogic/SpellSupport.h"

class AnimationChange;
class ParticleSystem;
class SpineAnimation;

// Every witch's end: "Fury" once more while her smoke rises ever faster, her own laugh after a second, and
// at the end of the animation one puff of sound and her object's removal. Once removed she does nothing
// more in the frame left before her deletion.
class SorginaDisappearState : public TCopiedState<SorginaDisappearState>
{
public:
    static constexpr float kSmokeSpeedUp = 0.1f;
    static constexpr float kLaughAfter = 1.0f;

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    // "SFXEmitterSorLaugh1".."3" for the witches of those numbers (arena or final fight), else null.
    static const char* LaughOf(const std::string& witchName);

    ParticleSystem* mParticle = nullptr;
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    bool mbLaughed = false;
    AnimationChange* mAnimation = nullptr;
    SpineAnimation* mAnimationComp = nullptr;
    bool mbGone = false;
};
