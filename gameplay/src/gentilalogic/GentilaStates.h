#pragma once

#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "statemachine/State.h"

class AnimationChange;

// The Gentila, a giant on a cliff who throws rocks at the hero: she waits a random 5 to 11 s while he is
// within 7000 units, winds up, sends a rock up out of the screen, slides its shadow from her feet to where
// the hero stood and drops a falling rock onto that spot. While the hero is within kFightMusicRange of her
// the forest's fight track holds, as a running Galtzagorri holds it. Nothing is saved.

class GentilaIddleState : public State
{
public:
    static constexpr float kSightRange = 7000.0f;
    // Her sight reaches far beyond the cliffs; the fight is the path below her.
    static constexpr float kFightMusicRange = 1500.0f;

    using State::State;
    TypeNode* RegisterType() override { return RegisterStateType<GentilaIddleState>(); }
    State* Clone() override { return new GentilaIddleState(*this); }
    void OnEnter() override;
    void OnUpdate() override;

    float mWaitTime = 0.0f;
    float mTimer = 0.0f;
    float mSightRange = kSightRange;
    ObjectHandle mHero;
    AnimationChange* mAnimation = nullptr;
};

class GentilaLaunchState : public State
{
public:
    static constexpr float kThrowTime = 1.75f;
    static constexpr float kSoundTime = 1.0f;
    // Where the rock leaves her hand, from her position, and so the line it rises along.
    static constexpr float kHandX = -805.0f;
    static constexpr float kHandY = 1711.0f;
    static constexpr float kRiseSpeed = 50.0f;
    static constexpr float kShadowSpeed = 10.0f;
    static constexpr float kShadowArrival = 15.0f;
    // Above the top of the screen by this much the rock counts as gone, and the falling one starts there.
    static constexpr float kAboveScreen = 1000.0f;

    using State::State;
    TypeNode* RegisterType() override { return RegisterStateType<GentilaLaunchState>(); }
    State* Clone() override { return new GentilaLaunchState(*this); }
    void OnEnter() override;
    void OnUpdate() override;

    AnimationChange* mAnimation = nullptr;
    ObjectHandle mHero;
    ObjectHandle mRock;
    ObjectHandle mOwner;
    ObjectHandle mShadow;
    float mThrowTime = kThrowTime;
    Vec2 mTarget;
    float mTimer = 0.0f;
    bool mbSoundStarted = false;
    bool mbRockThrown = false;
    bool mbShadowArrived = false;
    bool mbIdlePlayed = false;
    bool mbShadowMoving = false;

private:
    void Throw(GameObject& owner);
    void MoveShadow(GameObject& owner);
    void Rise(GameObject& owner, float screenHeight);
    void Fall(float screenHeight);
};
