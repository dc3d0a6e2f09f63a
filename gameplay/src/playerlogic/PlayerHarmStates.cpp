/*
 * Two states that take control from the hero for a set time. Both start a clip on entry, speed up
 * the skeleton and work out from the clip how long it will run, then count that time in their
 * updates and restore the speed on exit. The hurt state pushes him back and returns to running
 * when its clip is over. The death state uses its timer only to stop the clip from looping; its
 * end is decided by the fade of the cover, after which it requests a level.
 */
#include "playerlogic/PlayerHarmStates.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "platform/skeleton/AnimationState.h"
#include "playerlogic/PlayerActionClock.h"
#include "playerlogic/PlayerCombat.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"

namespace
{
// A missing owner trips the assert but is still returned as null, so both entries carry on and
// test it before use.
GameObject* OwnerOf(const State& state)
{
    GameObject* owner = state.mActor != nullptr ? state.mActor->GetOwner() : nullptr;
    TARKEL_ASSERT(owner != nullptr);
    return owner;
}

// Empties the system and lets it emit for one update: it pauses itself again at its second.
void FlashOnce(ParticleSystem& system)
{
    system.Reset();
    system.mbPause = false;
    system.mbEditorActive = false;
    system.mToggleAfterFrames = 1;
    system.mToggleFrameCounter = 0;
}
} // namespace

void PlayerDamaged::OnEnter()
{
    mOwner = OwnerOf(*this);
    mDirection = mOwner != nullptr ? mOwner->GetComponent<PlayerMovement>() : nullptr;
    GameObject* fader = FindLevelObject("fader");
    red_screen = fader != nullptr ? fader->GetComponent<ParticleSystem>() : nullptr;
    TARKEL_ASSERT(red_screen != nullptr);
    if (red_screen != nullptr)
        FlashOnce(*red_screen);

    mAnimation = mOwner != nullptr ? mOwner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("Zodor_Hurt");
    ScaleSkeletonSpeed(mAnimation, kClipSpeedUp);
    // Has to be read after the clip was changed. A clip of 0.9 s at triple speed lasts 0.3 s;
    // without a clip the length is 0 and the first update already returns to running.
    mHurtLength = CurrentClipLength(mAnimation) / kClipSpeedUp;
    mTimer = 0.0f;
    mKnockbackSpeed = kKnockbackSpeed;
    if (SpineAnimation* skeleton = SkeletonOf(mAnimation))
        skeleton->mModColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    if (mAnimation != nullptr)
    {
        mAnimation->mbFlash = true;
        mAnimation->mFlashFrames = kFlashFrames;
    }
}

void PlayerDamaged::OnUpdate()
{
    mTimer += FrameTime();
    if (mOwner != nullptr && mDirection != nullptr)
        mOwner->Move(mDirection->mKnockback * mKnockbackSpeed, 1.0f);
    // Lowered after the move, so the speeds used are 20, 18 and so on down to 2: ten updates that
    // add up to 110 times the knock-back vector. It then rests at exactly 0 while the clip
    // finishes.
    if (mKnockbackSpeed >= 2.0f)
        mKnockbackSpeed -= 2.0f;
    if (mTimer >= mHurtLength)
        SwitchState(mMachine, "PlayerRunState");
}

void PlayerDamaged::OnExit()
{
    ScaleSkeletonSpeed(mAnimation, 1.0f / kClipSpeedUp);
}

void PlayerDeathState::OnEnter()
{
    mOwner = OwnerOf(*this);
    mDirection = mOwner != nullptr ? mOwner->GetComponent<PlayerMovement>() : nullptr;
    if (mDirection != nullptr)
        mDirection->mbInputLocked = true;

    GameObject* deathscreen = FindLevelObject("cover");
    TARKEL_ASSERT(deathscreen != nullptr);
    const Sprite* screenSprite = deathscreen != nullptr ? deathscreen->GetComponent<Sprite>() : nullptr;
    TARKEL_ASSERT(screenSprite != nullptr);
    GameObject* deathtext = FindLevelObject("deathtext");
    TARKEL_ASSERT(deathtext != nullptr);
    const TextComp* textSprite = deathtext != nullptr ? deathtext->GetComponent<TextComp>() : nullptr;
    TARKEL_ASSERT(textSprite != nullptr);
    // Kept as handles because both objects are reached again throughout the fade; one removed
    // meanwhile yields no component and is passed over.
    mCover = deathscreen != nullptr ? deathscreen->GetHandle() : ObjectHandle{};
    mDeathText = deathtext != nullptr ? deathtext->GetHandle() : ObjectHandle{};

    mFade = 0.0f;
    if (mOwner != nullptr)
        if (auto* music = mOwner->GetComponent<BackgroundMusicLogic>())
            music->SetMusic(kDeathTune);

    mAnimation = mOwner != nullptr ? mOwner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    // The clip is set on the skeleton itself under its full name, not through ChangeAnimation as
    // the hurt clip is.
    if (SpineAnimation* skeleton = SkeletonOf(mAnimation))
        skeleton->SetAnimation(true, "Zodor_Die_W");
    ScaleSkeletonSpeed(mAnimation, 2.0f);
    // Half the clip, because the speed was just doubled: 2 s of animation run in 1 s.
    mDeathLength = CurrentClipLength(mAnimation) * 0.5f;
    mTimer = 0.0f;
}

void PlayerDeathState::OnUpdate()
{
    mTimer += FrameTime();
    // Looping is switched off 0.2 s before the end, so the clip runs out and holds its last pose
    // instead of starting over. For a run of 1 s that happens from 0.8 s on.
    if (mTimer >= mDeathLength - 0.2f)
        if (skel::TrackEntry* entry = CurrentTrack(mAnimation))
            entry->mbLoop = false;

    // The fade doubles as a clock. It passes full opacity and goes on to 1.5, about 375 updates in
    // all, and the part above 1 only buys time for the text.
    if (mFade <= kFadeEnd)
    {
        mCoverColor = Color{1.0f, 1.0f, 1.0f, mFade};
        if (Sprite* sprite = mCover.Get<Sprite>())
            sprite->mModColor = mCoverColor;
        mFade += kFadeStep;
        // The text comes with the opaque cover, so it stays up the two seconds the fade still runs
        // before the title; shown only with the request it would last a single frame.
        if (mCoverColor.a >= kTextFade)
            if (TextComp* text = mDeathText.Get<TextComp>())
                text->mbTextVisible = true;
        return;
    }
    if (TextComp* text = mDeathText.Get<TextComp>())
        text->mbTextVisible = true;
    // Once the fade is over this is reached on each update, so the request is repeated until the
    // state is left.
    if (GameStateManager* manager = *GameStateManager::GetInstance())
        manager->RequestLevel("Testing");
}

void PlayerDeathState::OnExit()
{
    // The reciprocal of the factor 2 used on entry; the two must be changed together, along with
    // the half in mDeathLength.
    ScaleSkeletonSpeed(mAnimation, 0.5f);
}
