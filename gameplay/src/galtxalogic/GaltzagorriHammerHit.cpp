/*
 * Plays out a hammer blow as one shared sequence whose length, damage and push come from the
 * subclass. Entry starts the subclass's clock through Restart, applies the blow and slows the
 * skeleton; each update asks Ended whether the clock has run out; exit undoes the slowing. Entry
 * also looks up mLogic, on which the updates and the exit then rely.
 */
#include "galtxalogic/GaltzagorriHammerHit.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/RigidBody.h"

namespace
{
constexpr int kFlashFrames = 10;

SpineAnimation* SkeletonOf(const GaltzagorriLogic* logic)
{
    return logic != nullptr && logic->mAnimation != nullptr ? logic->mAnimation->AnimationComp() : nullptr;
}
} // namespace

void GaltzagorriHitReaction::OnEnter()
{
    Restart();
    if (FindLogic() == nullptr)
        return;
    if (mLogic->mLife != nullptr)
        mLogic->mLife->TakeDamage(mDamage);
    if (mLogic->mEnemyLogic != nullptr)
        mLogic->mEnemyLogic->ConsumeHit();
    // Despite its name this points towards the hero, so the push below negates it. It is (0, 0)
    // when both stand on one spot, and then there is no push.
    mAwayDirection = mLogic->DirectionToPlayer();
    if (mLogic->mRigidBody != nullptr)
        mLogic->mRigidBody->mVelocity = -mAwayDirection * mKnockbackSpeed;
    if (mLogic->mAnimation != nullptr)
    {
        mLogic->mAnimation->ChangeAnimation("Galtz_Hurt");
        mLogic->mAnimation->mFlashFrames = kFlashFrames;
        mLogic->mAnimation->mbFlash = true;
    }
    if (SpineAnimation* skeleton = SkeletonOf(mLogic))
    {
        // Scaled rather than set, so that the doubling in OnExit gives back the earlier speed: 1.2
        // becomes 0.6, then 1.2 again. The two factors must stay inverse.
        skeleton->mRelSpeed *= 0.5f;
        skeleton->mModColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    }
    GameObject* owner = GetOwner();
    // The damage is already taken at this point, so a killing blow brings no cry.
    if (owner != nullptr && mLogic->mLife != nullptr && mLogic->mLife->mHitPoints > 0.0f)
        if (GameObject* cry = CreateFromArchetype("SFXEmitterGaltzaDam"))
        {
            cry->UpdateCell(cry->mPosition, owner->mPosition);
            cry->mPosition = owner->mPosition;
            if (auto* sound = cry->GetComponent<SFXMusicLogic>())
                sound->Follow(owner);
        }
}

void GaltzagorriHitReaction::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    if (Ended())
    {
        if (mLogic->mRigidBody != nullptr)
            mLogic->mRigidBody->mVelocity = Vec2();
        SwitchTo("GaltzagorriRunState");
    }
    // Tested after the clock, so that death replaces a switch to the run made just above.
    if (IsDead())
        SwitchTo("GaltzagorriDeathState");
}

void GaltzagorriHitReaction::OnExit()
{
    if (SpineAnimation* skeleton = SkeletonOf(mLogic))
        skeleton->mRelSpeed *= 2.0f;
    // Drops a hit recorded during the reaction, which the run would otherwise dispatch.
    if (mLogic != nullptr && mLogic->mEnemyLogic != nullptr)
        mLogic->mEnemyLogic->ConsumeHit();
}

Galtzagorri_HammerHit::Galtzagorri_HammerHit(const char* name) : GaltzagorriHitReaction(name)
{
    mDamage = 10.0f;
    mKnockbackSpeed = 5000.0f;
}

State* Galtzagorri_HammerHit::Clone()
{
    // A plain copy is enough: this class declares no properties whose map entries would need
    // rebinding.
    return new Galtzagorri_HammerHit(*this);
}

// Each call moves the counter, so it may be asked only once per update.
bool Galtzagorri_HammerHit::Ended()
{
    // 30 less 1.5 an update: over at the 20th.
    mStunCounter -= kStunStep;
    return mStunCounter <= 0.0f;
}

Galtzagorri_SuperHammerHit::Galtzagorri_SuperHammerHit(const char* name) : GaltzagorriHitReaction(name)
{
    mDamage = 20.0f;
    mKnockbackSpeed = 7000.0f;
}

State* Galtzagorri_SuperHammerHit::Clone()
{
    return new Galtzagorri_SuperHammerHit(*this);
}

void Galtzagorri_SuperHammerHit::OnUpdate()
{
    GaltzagorriHitReaction::OnUpdate();
    // The clock runs after the checks.
    mTimer += FrameTime();
}
