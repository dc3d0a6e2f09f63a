/*
 * Runs the boss fight as a chain of states: three witch phases, a timed fourth phase, then the
 * defeat. Attacks interrupt the phases and come back to them, and each entry resets the state's
 * own timers, so progress that must last is kept on AkerbeltzLogic. The witch phases share one
 * update and differ in witch number, wave flag, attack and successor. OnEnter has to run before
 * OnUpdate, because it looks up the logic that the update works on.
 */
#include "akerbeltzlogic/AkerbeltzStates.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "graphics/Sprite.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/GameStateManager.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "sorginalogic/StalactiteLogic.h"

#include <cstdlib>
#include <string>

namespace
{
const char* const kStalactites[] = {"estalactite1", "estalactite2", "estalactite3"};

SpineAnimation* SkeletonOf(const AkerbeltzLogic* logic)
{
    return logic != nullptr && logic->mAnimation != nullptr ? logic->mAnimation->AnimationComp() : nullptr;
}

float Play(const AkerbeltzLogic* logic, const char* name)
{
    return logic != nullptr ? PlayExact(logic->mAnimation, SkeletonOf(logic), name) : 0.0f;
}

void ReleaseStalactite(int witch)
{
    if (StalactiteLogic* stalactite = [&]() -> StalactiteLogic*
        {
            // The witch number must be 1 to 3, as it indexes the names directly. The phase calls
            // this on every update once protection is gone, so a stalactite that is missing at
            // first is released when it turns up.
            GameObject* object = FindLevelObject(kStalactites[witch - 1]);
            return object != nullptr && !object->mbPendingDestroy ? object->GetComponent<StalactiteLogic>()
                                                                  : nullptr;
        }())
        stalactite->mbRelease = true;
}
} // namespace

AkerbeltzLogic* AkerbeltzState::FindLogic()
{
    GameObject* owner = StateOwner(*this);
    mLogic = owner != nullptr ? owner->GetComponent<AkerbeltzLogic>() : nullptr;
    TARKEL_ASSERT(mLogic != nullptr);
    return mLogic;
}

void AkerbeltzState::OnExit()
{
    Play(mLogic, "Idle");
}

void AkerbeltzWitchPhase::OnEnter()
{
    // Coming back from an attack restarts the count, so the next attack is again a full interval
    // away.
    mAttackTimer = 0.0f;
    mAttackInterval = kAttackInterval;
    mHurtTimer = 0.0f;
    mbHurtStarted = false;
    if (FindLogic() == nullptr)
        return;
    // This must follow FindLogic, because the flag lives on the logic. Phases 2 and 3 are entered
    // again after attacks, and a second release would let the next group out early.
    bool* started = WavesStarted();
    if (started == nullptr || !*started)
    {
        mLogic->ReleaseWaves();
        if (started != nullptr)
            *started = true;
    }
    mLogic->mPhaseStarted[Witch() - 1] = true;
}

void AkerbeltzWitchPhase::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    mAttackTimer += FrameTime();
    // No attack starts once "Hurt" is playing: leaving the phase then would reset mHurtTimer and
    // begin the wait again on return. SwitchState does not end this method, so the steps below
    // still run in the same update.
    if (const char* attack = Attack(); attack != nullptr && !mbHurtStarted && mAttackTimer >= mAttackInterval)
        SwitchState(*this, attack);
    const int witch = Witch();
    // Protection is only ever lifted here, so it stays off even when a later release makes
    // WaveGroupOver false again.
    if (mLogic->WaveGroupOver())
        mLogic->mWitchProtected[witch - 1] = false;
    if (mLogic->WitchDown(witch))
    {
        mHurtTimer += FrameTime();
        if (!mbHurtStarted)
        {
            mbHurtStarted = true;
            // A "Hurt" of 1.5 s gives a wait of 4.5 s. A length of 0 moves on in this same update.
            mHurtLength = 3.0f * Play(mLogic, "Hurt");
        }
        if (mHurtTimer >= mHurtLength)
            NextPhase();
    }
    if (!mLogic->mWitchProtected[witch - 1])
        ReleaseStalactite(witch);
}

void AkerbeltzFase1::NextPhase()
{
    SwitchState(*this, "AkerbeltzFase2");
}

bool* AkerbeltzFase2::WavesStarted()
{
    return mLogic != nullptr ? &mLogic->mbPhase2WavesStarted : nullptr;
}

void AkerbeltzFase2::NextPhase()
{
    // Set before leaving, so that attacks entered from phase 3 return there and not to phase 2.
    mLogic->mbPhase3Reached = true;
    SwitchState(*this, "AkerbeltzFase3");
}

bool* AkerbeltzFase3::WavesStarted()
{
    return mLogic != nullptr ? &mLogic->mbPhase3WavesStarted : nullptr;
}

void AkerbeltzFase3::OnUpdate()
{
    // Rolled before the shared update because that calls Attack(), which reads the result. The
    // roll gives 1 or 2 and is repeated each frame, so the one that counts is from the frame in
    // which the interval runs out.
    mNextAttack = std::rand() % 2 + 1;
    AkerbeltzWitchPhase::OnUpdate();
}

const char* AkerbeltzFase3::Attack()
{
    return mNextAttack == 1 ? "AkerbeltzNormalShot" : "AkerbeltzExplosionShot";
}

void AkerbeltzFase3::NextPhase()
{
    mLogic->mbPhase4Reached = true;
    SwitchState(*this, "AkerbeltzFase4");
}

void AkerbeltzFase4::OnEnter()
{
    mAttackTimer = 0.0f;
    mAttackInterval = kAttackInterval;
    if (FindLogic() != nullptr && !mLogic->mbPhase4WavesStarted)
    {
        mLogic->ReleaseWaves();
        mLogic->mbPhase4WavesStarted = true;
    }
}

void AkerbeltzFase4::OnUpdate()
{
    if (mLogic == nullptr)
        return;
    mAttackTimer += FrameTime();
    // Kept on the logic so that it survives trips through attacks, whose own time is not counted.
    // With stays of 5 s between attacks, the 20 s limit is reached at the end of the fourth.
    mLogic->mPhase4Time += FrameTime();
    mNextAttack = std::rand() % 3 + 1;
    if (mAttackTimer >= mAttackInterval)
        SwitchState(*this, mNextAttack == 1   ? "AkerbeltzNormalShot"
                           : mNextAttack == 2 ? "AkerbeltzExplosionShot"
                                              : "AkerbeltzThunder");
    if (mLogic->mPhase4Time >= mLogic->mPhase4Limit)
        SwitchState(*this, "AkerbeltzDeath");
}

void AkerbeltzDeath::OnEnter()
{
    FindLogic();
    mAnimationLength = Play(mLogic, "Hurt");
    mTimer = 0.0f;
    mFadeColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
    GameObject* fader = FindLevelObject("fader");
    mFader = fader != nullptr ? fader->GetHandle() : ObjectHandle{};
    if (BackgroundMusicLogic* music =
            mLogic != nullptr ? mLogic->mPlayer.Get<BackgroundMusicLogic>() : nullptr)
        music->mbFadeOutAll = true;
}

void AkerbeltzDeath::OnUpdate()
{
    mTimer += FrameTime();
    if (mTimer >= mAnimationLength)
        (*GameStateManager::GetInstance())->RequestLevel(kNextLevel);
    // The colour is written before its alpha grows, so the first update draws alpha 0. At 0.01 per
    // update, whatever the frame time, full black takes about 100 updates.
    if (Sprite* fader = mFader.Get<Sprite>())
        fader->mModColor = mFadeColor;
    if (GameObject* owner = StateOwner(*this))
        owner->Move(Vec2(0.0f, -1.0f), kSinkSpeed);
    mFadeColor.a += kFadeStep;
}
