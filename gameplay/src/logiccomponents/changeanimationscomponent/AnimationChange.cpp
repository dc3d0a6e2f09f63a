/*
 * Builds full animation names from a base name, an optional water part and a direction suffix, and
 * plays them on the owner's skeleton. Update turns the facing into an angle, the angle into a
 * suffix and a mirror flag, and replays the animation when the suffix changed. ChangeAnimation
 * runs Update first, then sets the new base name and calls Play. Menu mode stops all three.
 */
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/GameStateManager.h"
#include "playerlogic/PlayerMovement.h"

#include <cmath>

// The order must match the Suffix enum, whose values index this array.
const char* const AnimationChange::kSuffixes[8] = {"_N", "_NE", "_E", "_SE", "_S", "_SW", "_W", "_NW"};

namespace
{
enum Suffix
{
    N = 0,
    NE,
    E,
    SE,
    S,
    SW,
    W,
    NW
};

bool MenuMode()
{
    return (*GameStateManager::GetInstance())->mbMenuMode;
}
} // namespace

SpineAnimation* AnimationChange::AnimationComp() const
{
    return mSkeletonCache.Get(mOwner);
}

PlayerMovement* AnimationChange::Movement() const
{
    return mMovementCache.Get(mOwner);
}

void AnimationChange::Initialize()
{
    // Named so that the report names what is missing.
    const SpineAnimation* mAnimationComp = AnimationComp();
    GAME_CHECK(mAnimationComp != nullptr);
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    // A fresh component has an empty mPlayedSuffix, so its first Update sees "_S" or another
    // suffix as a change and starts this animation. Other owners have no base name yet, and Play
    // ignores an empty one.
    if (mOwner != nullptr && mOwner->mName == "companion")
        mBaseName = "Idle";
    mbUseWestArt = true;
    mSuffix = "_S";
    mFlashCounter = 0;
    mbFlash = false;
}

int AnimationChange::PickSuffix(double a, bool westArt, bool& flip)
{
    const bool eastSide = a >= 22.5 && a < 157.5;
    // The side without art borrows its mirror image. At 45 degrees with west art, flip is true and
    // NW is returned, so the mirrored NW art shows north-east; with east art the result is NE,
    // unflipped.
    flip = westArt ? eastSide : !eastSide;
    if (a >= -22.5 && a < 22.5)
        return N;
    if (a >= -67.5 && a < -22.5)
        return westArt ? NW : NE;
    if (a >= -112.5 && a < -67.5)
        return westArt ? W : E;
    if (a >= -157.5 && a < -112.5)
        return westArt ? SW : SE;
    // Not bounded by +-180: the degree conversion takes due south a hair beyond it.
    if (a < -157.5 || a > 157.5)
        return S;
    if (a >= 112.5 && a < 157.5)
        return westArt ? SW : SE;
    if (a > 67.5 && a <= 112.5)
        return westArt ? W : E;
    if (a >= 22.5 && a < 67.5)
        return westArt ? NW : NE;
    return -1;
}

void AnimationChange::PickDirection(bool westArt)
{
    // x comes first, so (0, 1) gives 0 for north and (1, 0) gives 90 for east. The divisor turns
    // radians into degrees.
    mAngle = std::atan2(static_cast<double>(mFacing.x), static_cast<double>(mFacing.y)) / 0.017453292;
    const int index = PickSuffix(mAngle, westArt, mbFlipX);
    // On -1 the previous suffix stays, while the mirroring below is still applied.
    if (index >= 0)
        mSuffix = kSuffixes[index];
    if (SpineAnimation* skeleton = AnimationComp())
        skeleton->mbFlipX = mbFlipX;
}

void AnimationChange::PickDirectionMirrorWest()
{
    PickDirection(true);
}

void AnimationChange::PickDirectionMirrorEast()
{
    PickDirection(false);
}

void AnimationChange::Update()
{
    SpineAnimation* skeleton = AnimationComp();
    if (MenuMode() || skeleton == nullptr)
        return;
    if (skeleton->mbRotate)
    {
        bool known = true;
        const GameObject* player = mPlayer.Get();
        if (const PlayerMovement* movement = Movement())
            mFacing = movement->mFacing;
        else if (player != nullptr)
            mFacing = player->mPosition - mOwner->mPosition;
        else
            known = false;
        // No facing, or a zero one, keeps the direction it had.
        if (known && (mFacing.x != 0.0f || mFacing.y != 0.0f))
            PickDirection(mbUseWestArt);
    }

    skel::AnimationState* state = skeleton->mAnimationState.get();
    if (mSuffix != mPlayedSuffix && !mbExactName && state != nullptr)
    {
        const skel::TrackEntry* before = state->GetCurrent();
        // Read before Play replaces the entry, so the new direction can continue at the same point
        // of the cycle.
        mTrackTime = before != nullptr ? before->mTrackTime : 0.0f;
        mPlayedSuffix = mSuffix;
        Play(false);
        const float dt = FrameTime();
        if (skel::TrackEntry* entry = state->GetCurrent())
            entry->mTrackTime = mTrackTime + dt * skeleton->mRelSpeed;
        state->Update(-dt);
        // Poses the bones at once, so the new direction does not wait for the skeleton's next
        // update.
        state->Apply(*skeleton->mSkeleton);
        skeleton->mSkeleton->UpdateWorldTransform();
    }

    if (mbFlash)
    {
        // Tested before counting: from a counter of 0 with mFlashFrames 3, three updates count up
        // and the fourth restores the plain colour.
        if (mFlashCounter == mFlashFrames)
        {
            skeleton->mModColor = {1.0f, 1.0f, 1.0f, 1.0f};
            mbFlash = false;
            mFlashCounter = 0;
        }
        ++mFlashCounter;
    }
}

void AnimationChange::ChangeAnimation(const std::string& name, bool exactName)
{
    if (name == mBaseName || MenuMode())
        return;
    // Refreshes mSuffix while the old base name is still set, so the new animation starts in the
    // current direction.
    Update();
    mBaseName = name;
    Play(exactName);
}

void AnimationChange::Play(bool exactName)
{
    if (MenuMode() || mBaseName.empty())
        return;
    // Remembered because Update must not replay an exact name when the facing changes.
    mbExactName = exactName;
    mFullName.assign(mBaseName);
    if (!exactName)
    {
        // In water "ZodorRun" facing north-west becomes "ZodorRun_Water_NW"; base names without
        // "Zodor" get the direction alone.
        if ((*GameClass::GetInstance())->mbPlayerInWater && mBaseName.find("Zodor") != std::string::npos)
            mFullName.append("_Water");
        mFullName.append(mSuffix);
    }
    if (SpineAnimation* skeleton = AnimationComp())
        skeleton->SetAnimation(true, mFullName);
}
