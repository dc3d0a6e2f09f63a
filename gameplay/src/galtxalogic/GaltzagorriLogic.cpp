/*
 * Serves as the shared memory of one Galtzagorri's states: it looks up the components once, then
 * measures the way to the hero on every update. The states read those measures and pointers
 * directly and call back only for the direction, the music and the buff. The hero is reached
 * through a handle, so his disappearance shows up as an enormous distance instead of a dangling
 * pointer.
 */
#include "galtxalogic/GaltzagorriLogic.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "platform/os/Assert.h"

#include <algorithm>
#include <limits>

void GaltzagorriLogic::Initialize()
{
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    mPlayerCollider = player != nullptr ? player->GetComponent<BoxCollider>() : nullptr;
    if (mOwner != nullptr)
    {
        mCollider = mOwner->GetComponent<BoxCollider>();
        mAnimation = mOwner->GetComponent<AnimationChange>();
        mRigidBody = mOwner->GetComponent<RigidBody>();
        mEnemyLogic = mOwner->GetComponent<EnemyLogic>();
        mLife = mOwner->GetComponent<Health>();
    }
    TARKEL_ASSERT(mRigidBody != nullptr);
    TARKEL_ASSERT(mEnemyLogic != nullptr);
    TARKEL_ASSERT(mLife != nullptr);
    if (mLife != nullptr)
        mLife->mHitPoints = mLife->mMaxHitPoints = kHitPoints;
    // The first frame's states see the distance between the positions, not yet between the colliders.
    mToPlayer = player != nullptr && mOwner != nullptr ? player->mPosition - mOwner->mPosition : Vec2();
    mDistance = player != nullptr ? mToPlayer.Length() : std::numeric_limits<float>::max();
    mbBuffApplied = false;
}

void GaltzagorriLogic::Update()
{
    Measure();
}

void GaltzagorriLogic::Measure()
{
    // The hero's collider is a raw pointer, so this handle has to resolve before it is read; the
    // early return must stay ahead of that use.
    const GameObject* player = mPlayer.Get();
    if (player == nullptr || mOwner == nullptr)
    {
        // Nobody to chase: far away, so the states give up and wait.
        mToPlayer = Vec2();
        mDistance = std::numeric_limits<float>::max();
        return;
    }
    mToPlayer = player->mPosition - mOwner->mPosition;
    const Vec2 own = mCollider != nullptr ? mCollider->GetCentre() : mOwner->mPosition;
    const Vec2 hero = mPlayerCollider != nullptr ? mPlayerCollider->GetCentre() : player->mPosition;
    // Measured between centres while mToPlayer joins the positions, so this need not equal that
    // vector's length.
    mDistance = (own - hero).Length();
}

Vec2 GaltzagorriLogic::DirectionToPlayer() const
{
    const float length = mToPlayer.Length();
    // The test keeps a zero length from being divided by.
    return length > 0.0f ? mToPlayer / length : Vec2();
}

BackgroundMusicLogic* GaltzagorriLogic::GetPlayerMusic() const
{
    return mPlayer.Get<BackgroundMusicLogic>();
}

void GaltzagorriLogic::ApplyBuff()
{
    // The buff multiplies what it finds, so a second pass would make the object nine times larger;
    // the flag blocks that until Initialize clears it.
    if (mbBuffApplied || mOwner == nullptr)
        return;
    mParticles = mOwner->GetComponent<ParticleSystem>();
    TARKEL_ASSERT(mParticles != nullptr);
    if (mParticles != nullptr)
        mParticles->mbPause = false;
    mOwner->mScale = mOwner->mScale * kBuffScale;
    if (mCollider != nullptr)
    {
        mCollider->mCollSize = mCollider->mCollSize * kBuffScale;
        // Uses the scale already enlarged above: a y scale of 90 has become 270 by now, so the
        // offset drops by 60.
        mCollider->mOffset.y -= mOwner->mScale.y * 2.0f / 9.0f;
    }
    if (mLife != nullptr)
    {
        if (mLife->mMaxHitPoints < kBuffHitPoints)
        {
            // The damage already taken is kept: 12 of 20 becomes 42 of 50, still 8 short.
            mLife->mHitPoints += kBuffHitPoints - mLife->mMaxHitPoints;
            mLife->mMaxHitPoints = kBuffHitPoints;
        }
        else
        {
            mLife->mMaxHitPoints = kBuffHitPoints;
            // A maximum of 50 or more is brought to 50 and just the excess health is cut: 55 of 60
            // becomes 50 of 50, while 40 of 60 becomes 40 of 50.
            mLife->mHitPoints = std::min(mLife->mHitPoints, kBuffHitPoints);
        }
    }
    mbBuffApplied = true;
}
