/*
 * Plays out a death and hands out its rewards. OnEnter measures the animation, counts the kill and
 * spawns the cry; OnUpdate waits, then removes the object and grants the charge. The kill counter
 * raised here is the one ClosedAreas measures against its baseline.
 */
#include "galtxalogic/GaltzagorriDeathState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "hudlogic/CompanionCharge.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "platform/skeleton/AnimationState.h"
#include "playerlogic/PlayerInfo.h"

void GaltzagorriDeathState::OnEnter()
{
    GameObject* owner = GetOwner();
    FindLogic();
    AnimationChange* animation = mLogic != nullptr ? mLogic->mAnimation : nullptr;
    // Stays 0 without a running animation; the first update then removes the object at once, as 0
    // is past -0.1.
    mRemainingTime = 0.0f;
    if (animation != nullptr)
    {
        animation->ChangeAnimation("Galtz_Die");
        const SpineAnimation* skeleton = animation->AnimationComp();
        const skel::TrackEntry* entry = skeleton != nullptr && skeleton->mAnimationState != nullptr
                                            ? skeleton->mAnimationState->GetCurrent()
                                            : nullptr;
        // A track ending at 1.2 s and now at 0 leaves 1.2, so removal starts when mTimer reaches
        // 1.1.
        if (entry != nullptr)
            mRemainingTime = entry->mAnimationEnd - entry->GetAnimationTime();
    }
    mTimer = 0.0f;
    mbChargeGiven = false;

    GameObject* player = FindLevelObject("player");
    PlayerInfo* playerinfo = player != nullptr ? player->GetComponent<PlayerInfo>() : nullptr;
    TARKEL_ASSERT(playerinfo != nullptr);
    if (playerinfo != nullptr)
        playerinfo->mEnemyKills += 1;

    // Checked after the kill is counted, so the kill stands even without an owner.
    if (owner == nullptr)
        return;
    if (GameObject* cry = CreateFromArchetype("SFXEmitterGaltzaDie"))
    {
        cry->UpdateCell(cry->mPosition, owner->mPosition);
        cry->mPosition = owner->mPosition;
        if (auto* sound = cry->GetComponent<SFXMusicLogic>())
            sound->Follow(owner);
    }
}

void GaltzagorriDeathState::OnUpdate()
{
    if (mTimer >= mRemainingTime - kEarlyRemoval)
    {
        // Asked again each update until the object is gone; the space ignores the repeats.
        if (GameObject* owner = GetOwner())
            RemoveObject(owner);
        // This branch can run on several updates, so the flag limits the charge to one.
        if (!mbChargeGiven)
        {
            mbChargeGiven = true;
            NotifyCompanionChargeChanged(1.0f);
        }
    }
    mTimer += FrameTime();
}
