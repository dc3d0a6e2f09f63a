#pragma once

#include "ObjectHandle.h"
#include "statemachine/State.h"

class AnimationChange;

// The Basajaun, a friendly giant whose three states only pick its animation by the hero's distance: it
// chops wood while he is away, turns to him when he comes within the talk radius (strictly nearer than
// 300), talks while he stays and turns back when he leaves. Nothing is saved.
class BasajaunState : public State
{
public:
    static constexpr float kTalkRadius = 300.0f;

    using State::State;

protected:
    // Finds the hero and the owner's AnimationChange and plays the animation of exactly that name.
    void Begin(const char* animation);
    bool HeroWithinRadius() const;

public:
    float mTalkRadius = kTalkRadius;
    AnimationChange* mAnimation = nullptr;
    ObjectHandle mHero;
};

template <typename T> class TBasajaunState : public BasajaunState
{
public:
    using BasajaunState::BasajaunState;
    TypeNode* RegisterType() override { return RegisterStateType<T>(); }
    State* Clone() override { return new T(static_cast<const T&>(*this)); }
};

// Chopping wood ("Cutting Iddle") until the hero comes near.
class BasajaunIddleState : public TBasajaunState<BasajaunIddleState>
{
public:
    using TBasajaunState::TBasajaunState;
    void OnEnter() override;
    void OnUpdate() override;
};

// Turning ("Transition Iddle", both ways); where the hero stands when it ends decides talk or idle.
class BasajaunTransitionState : public TBasajaunState<BasajaunTransitionState>
{
public:
    using TBasajaunState::TBasajaunState;
    void OnEnter() override;
    void OnUpdate() override;

    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
};

// Talking ("Talking Iddle") while the hero stays near.
class BasajaunTalkState : public TBasajaunState<BasajaunTalkState>
{
public:
    using TBasajaunState::TBasajaunState;
    void OnEnter() override;
    void OnUpdate() override;
};
