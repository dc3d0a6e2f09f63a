#pragma once

#include "ObjectHandle.h"
#include "physics/Ray.h"
#include "statemachine/State.h"

#include <vector>

class AnimationChange;
class BoxCollider;
class GameObject;
class PlayerInfo;
class PlayerMovement;
class Space;

// The hero's hammer swing: a fan of four rays sweeps 180 degrees around his facing, one fan a frame from
// 0.1 s on, and marks each enemy (hit kind 1) or unbroken breakable (tag 9) it crosses once per swing, while
// he lunges. The attack input during a swing queues one reverse swing; then he runs again. The objects the
// rays test are gathered on entry and kept as handles, so one removed meanwhile is skipped.
class PlayerHammerHitState : public TState<PlayerHammerHitState>
{
public:
    static constexpr float kRayLength = 300.0f;
    static constexpr float kCandidateRange = 1000.0f;
    static constexpr float kFanStart = 0.1f;
    static constexpr float kSweepStep = 30.0f;
    static constexpr float kClipSpeedUp = 1.5f;
    static constexpr int kMaxSwings = 2;

    using TState::TState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    GameObject* mOwner = nullptr;
    PlayerMovement* mDirection = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    BoxCollider* mBox = nullptr;
    AnimationChange* mAnimation = nullptr;
    std::vector<GameObject*> mHitThisFrame;
    std::vector<ObjectHandle> mCandidates;
    std::vector<ObjectHandle> mHitThisSwing;
    Space* mSpace = nullptr;
    Ray mRay;
    float mRayLength = kRayLength;
    float mLungeSpeed = 1.0f;
    float mSwingTimer = 0.0f;
    float mAngle = 0.0f;
    int mSweepSign = 0;
    float mStartAngle = -90.0f;
    bool mbSwingDone = false;
    bool mbSecondSwingQueued = false;
    bool mbHitEffectAllowed = false;
    int mSwingsDone = 0;

private:
    void CastFan();
    void EndSwing();
    void MarkHits();
};

// A state a machine may hold that does nothing and never switches.
class ComboSys : public TState<ComboSys>
{
public:
    using TState::TState;
    void OnEnter() override;

    PlayerInfo* mPlayerInfo = nullptr;
    double mTimer = 0.0;
};
