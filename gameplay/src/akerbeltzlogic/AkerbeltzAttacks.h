#pragma once

#include "ObjectHandle.h"
#include "akerbeltzlogic/AkerbeltzStates.h"

#include <array>

class SpineAnimation;

// The boss's attacks, entered from its phases every 5 s. Each plays "Attack" and goes back to the phase
// its witches' fates call for.
class AkerbeltzAttack : public AkerbeltzState
{
public:
    using AkerbeltzState::AkerbeltzState;

protected:
    // Finds the logic and starts "Attack"; returns its length.
    float Begin();
    // A projectile of the archetype from the boss's position, launched at the hero.
    void Fire(const char* archetype) const;
};

// A volley of "normalproj" every 1.5 s; after the fourth shot, once "Attack" has played out, back to the
// phase: 2 while witch 1 is down and phase 3 not reached, else 3 until phase 4 is reached, else 4.
class AkerbeltzNormalShot : public TCopiedState<AkerbeltzNormalShot, AkerbeltzAttack>
{
public:
    static constexpr float kShotInterval = 1.5f;
    static constexpr unsigned kShotLimit = 3;

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    float mShotTimer = 0.0f;
    float mShotInterval = kShotInterval;
    unsigned mShotLimit = kShotLimit;
    unsigned mShots = 0;
    SpineAnimation* mAnimationComp = nullptr;
};

// One "bombproj"; once "Attack" has played out, back to phase 3 while witch 3 lives, else to phase 4.
class AkerbeltzExplosionShot : public TCopiedState<AkerbeltzExplosionShot, AkerbeltzAttack>
{
public:
    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;

    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
};

// Three "thundernolight" strikes a second apart within 500 units of the hero; back to phase 4 when all
// three are done. Leaving removes the strikes, finished or not.
class AkerbeltzThunder : public TCopiedState<AkerbeltzThunder, AkerbeltzAttack>
{
public:
    static constexpr unsigned kStrikes = 3;

    using TCopiedState::TCopiedState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    float mSpawnTimer = 0.0f;
    unsigned mLimit = kStrikes;
    float mSpawnInterval = 1.0f;
    std::array<ObjectHandle, kStrikes> mStrikes{};
    unsigned mSpawned = 0;
    int mRadius = 500;
    int mDistance = 0;
    int mAngle = 0;
};
