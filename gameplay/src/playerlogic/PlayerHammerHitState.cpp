/*
 * Runs the hammer attack as a timed sweep. Entry resets the swing, picks the sweep side from the
 * skeleton's mirroring and gathers the nearby colliders. While the sweep lasts an update casts a
 * fan and marks what it met; it also pushes the hero forward and advances the timer. When the
 * timer reaches the clip length, EndSwing either starts the queued second swing or returns to
 * running. Angle, sign and start angle are shared by entry, CastFan and EndSwing and must stay
 * consistent. Exit undoes the speed-up, the input lock and the hit flags.
 */
#include "playerlogic/PlayerHammerHitState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/BoxCollider.h"
#include "physics/RayQuery.h"
#include "platform/os/Assert.h"
#include "platform/skeleton/AnimationState.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerCombat.h"
#include "playerlogic/PlayerControls.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"

#include <cmath>

namespace
{
constexpr float kDegToRad = 0.017453292f;
// Degrees around the current sweep angle, multiplied by the sweep sign, so two of the four rays
// run ahead of the angle and one behind it in either direction. At -90 with sign 1 the rays stand
// at -97, -90, -83 and -76 degrees from the facing.
constexpr float kFanOffsets[] = {-7.0f, 0.0f, 7.0f, 14.0f};
constexpr int kBrokenMark = 9;

bool AttackPressed()
{
    return controls::ButtonPressed(controls::kButtonX) || controls::KeyPressed(SDLK_x);
}

void StartClipAt(AnimationChange* animation, float start)
{
    if (skel::TrackEntry* entry = CurrentTrack(animation))
        entry->mAnimationStart = start;
}
} // namespace

void PlayerHammerHitState::OnEnter()
{
    mOwner = mActor != nullptr ? mActor->GetOwner() : nullptr;
    TARKEL_ASSERT(mOwner != nullptr);
    if (mOwner == nullptr)
        return;
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    mSpace = spaces != nullptr ? spaces->GetSpace(mOwner->mSceneSpace) : nullptr;

    mSwingTimer = 0.0f;
    mbSwingDone = false;
    mbSecondSwingQueued = false;
    mbHitEffectAllowed = false;
    mSwingsDone = 0;
    mLungeSpeed = gPlayerLungeSpeed;

    mDirection = mOwner->GetComponent<PlayerMovement>();
    TARKEL_ASSERT(mDirection != nullptr);
    mPlayerInfo = mOwner->GetComponent<PlayerInfo>();
    TARKEL_ASSERT(mPlayerInfo != nullptr);
    mBox = mOwner->GetComponent<BoxCollider>();
    TARKEL_ASSERT(mBox != nullptr);
    mAnimation = mOwner->GetComponent<AnimationChange>();
    TARKEL_ASSERT(mAnimation != nullptr);

    if (mAnimation != nullptr)
    {
        mAnimation->ChangeAnimation("ZodorHit");
        StartClipAt(mAnimation, 0.2f);
        ScaleSkeletonSpeed(mAnimation, kClipSpeedUp);
    }
    // Sign and start angle go as a pair: unmirrored, the sweep climbs from -90 towards 90;
    // mirrored, it falls from 90 towards -90.
    const bool flipped = mAnimation != nullptr && mAnimation->mbFlipX;
    mStartAngle = flipped ? 90.0f : -90.0f;
    mSweepSign = flipped ? -1 : 1;
    mAngle = mStartAngle;

    mCandidates.clear();
    mHitThisSwing.clear();
    mHitThisFrame.clear();
    // The range is measured once, at entry. An object that comes within 1000 units later is tested
    // in neither swing.
    if (mSpace != nullptr)
        for (GameObject* object : mSpace->mObjects)
            if (object != nullptr && !object->mbPendingDestroy &&
                object->GetComponent<BoxCollider>() != nullptr &&
                (object->mPosition - mOwner->mPosition).Length() < kCandidateRange)
                mCandidates.push_back(object->GetHandle());
    mHitThisSwing.reserve(mCandidates.size());
    mHitThisFrame.reserve(mCandidates.size());

    SpawnSoundFollowing("SFXEmitterHamSwing", mOwner);
}

void PlayerHammerHitState::CastFan()
{
    const Vec2 facing = mDirection != nullptr ? mDirection->mFacing : Vec2(1.0f, 0.0f);
    const Vec2 origin = mOwner->mPosition + (mBox != nullptr ? mBox->mOffset : Vec2());
    const float reach = mRayLength + 100.0f;
    for (float offset : kFanOffsets)
    {
        const float theta = (offset * static_cast<float>(mSweepSign) + mAngle) * kDegToRad;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        mRay.mOrigin = origin;
        // Rotates the facing by theta: facing (1, 0) at -90 degrees becomes (0, -1).
        mRay.mDirection = Vec2(facing.x * c - facing.y * s, facing.x * s + facing.y * c);
        mRay.mLength = mRayLength;
        mRay.DebugDraw();
        RayQuery query(mRay, reach * reach, mHitThisFrame);
        for (const ObjectHandle& handle : mCandidates)
            if (GameObject* candidate = handle.Get())
                query.TestObject(*candidate);
    }
    mAngle += kSweepStep * static_cast<float>(mSweepSign);
}

void PlayerHammerHitState::MarkHits()
{
    for (GameObject* object : mHitThisFrame)
    {
        if (object->Tag == static_cast<int>(ObjectTag::Enemy))
            EnemyLogic::RegisterHit(object, HitKind::HammerHit);
        else if (object->Tag == static_cast<int>(ObjectTag::Breakable) && !object->mbBroken)
            object->Tag = kBrokenMark;
        else
            continue;
        // OnEnter leaves this flag down, so the first fan of the attack spawns no effect. MarkHits
        // raises it at its end, which then allows one effect per fan however many objects are hit.
        if (mbHitEffectAllowed)
        {
            const BoxCollider* box = object->GetComponent<BoxCollider>();
            const Vec2 at = object->mPosition + (box != nullptr ? box->mOffset : Vec2());
            SpawnAt("hiteffect", at);
            mbHitEffectAllowed = false;
        }
        mHitThisSwing.push_back(object->GetHandle());
    }
    mbHitEffectAllowed = true;
    // The plain pointers are dropped within the same update; what has to last until the end of the
    // swing was stored as handles above.
    mHitThisFrame.clear();
}

void PlayerHammerHitState::EndSwing()
{
    ++mSwingsDone;
    mbSwingDone = true;
    // Objects removed meanwhile are skipped: their handles no longer resolve.
    for (const ObjectHandle& handle : mHitThisSwing)
        if (GameObject* object = handle.Get())
            object->mbHitByRay = false;
    mHitThisSwing.clear();
    if (mPlayerInfo != nullptr)
        mPlayerInfo->mbSwingEnded = true;

    // The queue flag is not lowered for the second swing, so the count ends the attack: after one
    // swing 1 < 2 lets the queued one start, after two 2 >= 2 leads back to running.
    if (!mbSecondSwingQueued || mSwingsDone >= kMaxSwings)
    {
        SwitchState(mMachine, "PlayerRunState");
        return;
    }
    // Lifted while the direction is picked again; the next update sets the lock once more.
    if (mDirection != nullptr)
        mDirection->mbInputLocked = false;
    if (mAnimation != nullptr)
    {
        mAnimation->ChangeAnimation("ZodorHit2");
        StartClipAt(mAnimation, 0.1f);
        mAnimation->PickDirectionMirrorWest();
    }
    mLungeSpeed = gPlayerLungeSpeed;
    mbSwingDone = false;
    const bool flipped = mAnimation != nullptr && mAnimation->mbFlipX;
    // The mirroring is read after the direction was picked, because the hero may have turned. The
    // test holds when the sweep has the side OnEnter would choose for this mirroring, and it is
    // then reversed. The second swing thus runs from 90 with sign -1 when unmirrored and from -90
    // with sign 1 when mirrored, whatever the first one did.
    if ((mSweepSign == -1 && flipped) || (mSweepSign == 1 && !flipped))
    {
        mSweepSign = -mSweepSign;
        mStartAngle = -mStartAngle;
    }
    mAngle = mStartAngle;
    mSwingTimer = 0.0f;
    SpawnSoundFollowing("SFXEmitterHamSwing", mOwner);
}

void PlayerHammerHitState::OnUpdate()
{
    if (mOwner == nullptr)
        return;
    // Read anew on each update because the second swing plays another clip. Without a clip the
    // length is 0 and the swing ends on its first update.
    const float swingLength = CurrentClipLength(mAnimation) / kClipSpeedUp;
    if (mDirection != nullptr)
        mDirection->mbInputLocked = true;
    if (AttackPressed() && !mbSecondSwingQueued)
        mbSecondSwingQueued = true;

    // Six fans make a sweep: from -90 in steps of 30 the last is cast at 60, and the next angle,
    // 90, no longer passes. Mirrored, they run from 90 to -60. The timer is advanced further down,
    // so the start test sees the time up to the previous update.
    const bool sweepLeft = mSweepSign > 0 ? mAngle < -mStartAngle : mAngle > -mStartAngle;
    if (!mbSwingDone && mSwingTimer >= kFanStart && sweepLeft)
    {
        CastFan();
        MarkHits();
    }

    const bool debuffed = mPlayerInfo != nullptr && mPlayerInfo->mbDebuffed;
    const Vec2 facing = mDirection != nullptr ? mDirection->mFacing : Vec2();
    mOwner->Move(facing * (debuffed ? mLungeSpeed / 2.0f : mLungeSpeed), 1.0f);
    // The lunge slows by 1.1 an update until it is no longer above 1: 2.0 becomes 0.9 and stays
    // there for the rest of the swing.
    if (mLungeSpeed > 1.0f)
        mLungeSpeed -= 1.1f;

    mSwingTimer += FrameTime();
    if (mSwingTimer >= swingLength)
        EndSwing();
}

// EndSwing returns to running without lifting the input lock, so that is left to this method. It
// also clears up after a swing that was left before its end, when the list of hit objects is still
// filled.
void PlayerHammerHitState::OnExit()
{
    if (mPlayerInfo != nullptr)
        mPlayerInfo->mbSwingEnded = false;
    if (mDirection != nullptr)
        mDirection->mbInputLocked = false;
    ScaleSkeletonSpeed(mAnimation, 1.0f / kClipSpeedUp);
    // Whatever this swing marked is free for the next one.
    for (const ObjectHandle& handle : mHitThisSwing)
        if (GameObject* object = handle.Get())
            object->mbHitByRay = false;
    mHitThisSwing.clear();
    mCandidates.clear();
}

void ComboSys::OnEnter()
{
    GameObject* owner = mActor != nullptr ? mActor->GetOwner() : nullptr;
    mPlayerInfo = owner != nullptr ? owner->GetComponent<PlayerInfo>() : nullptr;
    mTimer = 0.0;
}
