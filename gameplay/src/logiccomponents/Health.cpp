/*
 * Subtracts blows from the hit points and keeps a flag for recent damage. TakeDamage raises
 * mbDamaged, and Update times it and lowers it again. Setting mbRestartDamagedTimer starts that
 * count anew.
 */
#include "logiccomponents/Health.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "hudlogic/HudFlash.h"

namespace
{
bool HasTag(const GameObject* owner, ObjectTag tag)
{
    return owner != nullptr && owner->Tag == static_cast<int>(tag);
}
} // namespace

void Health::Initialize()
{
    if (HasTag(mOwner, ObjectTag::Player))
        mHitPoints = kPlayerHitPoints;
    // Taken after the hero's value is set, so his maximum is 100 too.
    mMaxHitPoints = mHitPoints;
    mbDamaged = false;
    mDamagedTimer = 0.0;
}

void Health::Update()
{
    if (!mbDamaged)
        return;
    if (mbRestartDamagedTimer)
    {
        mbRestartDamagedTimer = false;
        mDamagedTimer = 0.0;
    }
    mDamagedTimer += FrameTime();
    if (mDamagedTimer > kDamagedWindow)
    {
        mbDamaged = false;
        mDamagedTimer = 0.0;
    }
}

void Health::TakeDamage(float damage)
{
    const bool player = HasTag(mOwner, ObjectTag::Player);
    if (player && mbInvulnerable)
        return;
    if (mHitPoints <= 0.0f)
        return;
    if (HasTag(mOwner, ObjectTag::Enemy) && mbImmune)
        return;
    mbDamaged = true;
    // The result may fall below zero: 10 - 25 gives -15, and the test above then ignores further
    // blows.
    mHitPoints -= damage;
    if (player)
        NotifyPlayerHealthChanged(-damage);
}
