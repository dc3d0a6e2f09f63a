#pragma once

#include "ObjectHandle.h"
#include "math/Color.h"
#include "statemachine/State.h"

class AnimationChange;
class GameObject;
class ParticleSystem;
class PlayerMovement;
class Sprite;
class TextComp;

// The hero hurt: a red flash on the screen ("fader") and on his skeleton, a knock-back along his
// PlayerMovement's knock-back direction slowing from 20 units a frame by 2 each frame, the hurt clip at
// three times its speed; then he runs again. A copy keeps it, so a copied hero can still be hurt.
class PlayerDamaged : public TState<PlayerDamaged>
{
public:
    static constexpr float kKnockbackSpeed = 20.0f;
    static constexpr float kClipSpeedUp = 3.0f;
    static constexpr int kFlashFrames = 8;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    GameObject* mOwner = nullptr;
    AnimationChange* mAnimation = nullptr;
    PlayerMovement* mDirection = nullptr;
    ParticleSystem* red_screen = nullptr;
    float mKnockbackSpeed = 0.0f;
    float mTimer = 0.0f;
    float mHurtLength = 0.0f;
};

// The hero dead: the death clip and tune, the "cover" fading in over about four seconds, then the death
// text on the opaque cover for about two seconds, then the title level "Testing". A copy keeps it, so a
// copied hero can still die.
class PlayerDeathState : public TState<PlayerDeathState>
{
public:
    static constexpr float kFadeStep = 0.004f;
    static constexpr float kFadeEnd = 1.5f;
    // The cover is opaque from here on (250 updates; half a step below 1 absorbs the float sum's drift).
    static constexpr float kTextFade = 1.0f - 0.5f * kFadeStep;
    static constexpr const char* kDeathTune = "..//Resources//Sound//death.wav";

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    float mFade = 0.0f;
    float mDeathLength = 0.0f;
    float mTimer = 0.0f;
    Color mCoverColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The "cover" with its sprite and the "deathtext" with its text, looked up on entry.
    ObjectHandle mCover;
    ObjectHandle mDeathText;
    PlayerMovement* mDirection = nullptr;
    GameObject* mOwner = nullptr;
    AnimationChange* mAnimation = nullptr;
};
