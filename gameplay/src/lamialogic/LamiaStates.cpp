/*
 * Runs the Lamia's fight as a loop of states, from the chase under water through surfacing, attack
 * and dive back to the chase, with side branches for blows, stun and death. Each OnEnter calls
 * Cache, because every state object keeps its own owner handle and component pointers. Outside the
 * chase, the measured length of an animation, compared with mTimer, decides when OnUpdate moves
 * on. Blows are read from the EnemyLogic, where one state can leave a blow pending for the next to
 * answer, while the hit points live in Health and so outlast the states.
 */
#include "lamialogic/LamiaStates.h"

#include "BackgroundMusicLogic.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "hudlogic/CompanionCharge.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/ProjectileLogic.h"
#include "logiccomponents/StateHelpers.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/JsonRead.h"

#include <cstdlib>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// Plain ints, so that they compare directly with what LastHit returns.
constexpr int kHammer = static_cast<int>(HitKind::HammerHit);
constexpr int kHeavy = static_cast<int>(HitKind::SuperHammerHit);
// How much of their animation surfacing, diving and a hammer hit last before the next state.
constexpr float kNearlyDone = 0.95f;
constexpr float kShotAt = 4.0f / 7.0f;
constexpr float kStunLengths = 3.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A draw in [0, 1) in steps of 1/10000.
float Draw01()
{
    // The remainder runs from 0 to 9999, so the largest draw is 0.9999.
    return static_cast<float>(std::rand() % 10000) / 10000.0f;
}
} // namespace

// ---- shared ----

void LamiaState::Cache()
{
    // Without an owner every member is reset to null, so no pointer from an earlier entry stays
    // behind.
    GameObject* owner = StateOwner(*this);
    mOwner = owner != nullptr ? owner->GetHandle() : ObjectHandle{};
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    mEnemyLogic = owner != nullptr ? owner->GetComponent<EnemyLogic>() : nullptr;
    mLife = owner != nullptr ? owner->GetComponent<Health>() : nullptr;
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
}

// With measure, the order matters: Update applies the change before the track's end is read, so
// the length belongs to the new animation. Without a skeleton mAnimationLength keeps its earlier
// value, 0 in a fresh state, and a timer test against 0 passes on the first update.
void LamiaState::StartAnimation(const char* name, bool exact, bool measure)
{
    if (mAnimation == nullptr)
        return;
    mAnimation->ChangeAnimation(name, exact);
    if (!measure)
        return;
    if (mAnimationComp != nullptr)
    {
        // Applied in this frame, so the new pose is drawn at once.
        mAnimationComp->Update();
        const float speed = mAnimationComp->mRelSpeed;
        // A track of 2 seconds at speed 0.5 takes 4 seconds to play. A speed of 0 or less cannot
        // be divided by, so the unscaled length is used then.
        mAnimationLength = speed > 0.0f ? TrackEnd(mAnimationComp) / speed : TrackEnd(mAnimationComp);
    }
    mAnimation->mbUseWestArt = false;
}

// The file and line reported are those of this function, so the expression text is what tells one
// failed check from another. The states still test their pointers after it.
void LamiaState::Check(bool ok, const char* expression)
{
    if (!ok)
        AssertFailed(expression, __FILE__, __LINE__);
}

// Without an EnemyLogic the answer is 0, which matches neither a hammer hit nor a heavy blow.
int LamiaState::LastHit() const
{
    return mEnemyLogic != nullptr ? static_cast<int>(mEnemyLogic->mLastHit) : 0;
}

// A Health just built holds 0 and so counts as dead until the first chase fills it; a missing
// Health never does.
bool LamiaState::IsDead() const
{
    return mLife != nullptr && mLife->mHitPoints <= 0.0f;
}

// Some states call this before their tests and some after. Where it comes last, the first update
// after entry still tests a timer of 0.
void LamiaState::Advance()
{
    mTimer += FrameTime();
}

// ---- chase ----

void LamiaChaseState::OnEnter()
{
    Cache();
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    Check(mEnemyLogic != nullptr, "mEnemyLogic != nullptr");
    Check(mLife != nullptr, "mLife != nullptr");
    StartAnimation("Lamia_Burbujis", true, false);
    if (mAnimationComp != nullptr)
        mAnimationComp->mbPause = false;
    // A Health just built holds exactly 0: the Lamia's first chase gives it its hit points.
    if (mLife != nullptr && mLife->mHitPoints == 0.0f)
        mLife->mHitPoints = mLife->mMaxHitPoints = kHitPoints;
    range = kRange;
    // Entry puts the normal speed back, which also undoes a tripled one if a blow cut the last
    // flight short.
    mVelocity = kVelocity;
    mOuterRange = kOuterRange;
    mbRetreatChosen = false;
    mbFleeing = false;
    mTimer = 0.0f;
}

// The side is a coin toss and the height lies from 500 below to just under 500 above the hero's y.
// With the hero at (1000, 200) and draws of 0.8 and 0.25, the point is (300, -50).
void LamiaChaseState::ChooseRetreatPoint(const GameObject& player)
{
    const float side = Draw01();
    const float height = Draw01();
    mRetreatPoint = {player.mPosition.x + kSideOffset * (side > 0.5f ? -1.0f : 1.0f),
                     player.mPosition.y + height * 1000.0f - 500.0f};
    mbRetreatChosen = true;
}

// Asking for another state does not end the method, so the movement below still runs in the same
// update. Once a spot is chosen the direct approach stays off, even with the hero beyond 850,
// until the spot is forgotten.
void LamiaChaseState::OnUpdate()
{
    const int hit = LastHit();
    if (hit == kHammer)
        SwitchState(*this, "Lamia_HammerHit");
    else if (hit == kHeavy)
        SwitchState(*this, "Lamia_SuperHammerHit");
    if (IsDead())
        SwitchState(*this, "LamiaDieState");

    GameObject* owner = mOwner.Get();
    const GameObject* player = mPlayer.Get();
    if (owner == nullptr || player == nullptr)
        return;
    const Vec2 toPlayer = player->mPosition - owner->mPosition;
    const float d = toPlayer.Length();
    if (d > kRetreatDistance && !mbRetreatChosen)
    {
        // d is above 850 here, so the division cannot meet 0. Beyond mOuterRange the Lamia stays
        // where it is.
        if (d <= mOuterRange)
            owner->Move(toPlayer / d, mVelocity);
    }
    else
    {
        if (!mbRetreatChosen)
            ChooseRetreatPoint(*player);
        // Taken before a flight replaces the point, so in the update that starts one, v and e
        // still refer to the old spot.
        const Vec2 v = mRetreatPoint - owner->mPosition;
        const float e = v.Length();
        if (d <= kFleeDistance && !mbFleeing)
        {
            // The raw vector, not a unit one: the point lies far off, so the flight ends by distance.
            mRetreatPoint = owner->mPosition - v * kSideOffset;
            // From 5 to 15 at the default speed. mbFleeing keeps this to once per flight, and
            // surfacing divides it out again.
            mVelocity *= kFleeFactor;
            mbFleeing = true;
        }
        // A spot beside the hero is left by arrival, a flight by distance: with v = (100, 0) the
        // flight's point lies 70000 units the other way, so d reaches 900 long before e falls
        // below 20. The other branch may divide by e, which is at least 20 there.
        if (e < kArrival || d >= kSurfaceDistance)
        {
            SwitchState(*this, "LamiaLeaveWaterState");
            if (mbFleeing)
            {
                mbFleeing = false;
                mVelocity /= kFleeFactor;
            }
        }
        else
            owner->Move(v / e, mVelocity);
    }
    // With the default range this is 1625. The next update then approaches the hero directly
    // again, and a new spot is drawn once he is within 850.
    if (d > kForgetFactor * mOuterRange)
        mbRetreatChosen = false;
}

void LamiaChaseState::OnExit()
{
    // Whatever ended the chase, the next state gets a skeleton that is visible and running.
    if (mAnimationComp != nullptr)
    {
        mAnimationComp->mbVisible = true;
        mAnimationComp->mbPause = false;
    }
}

bool LamiaChaseState::Edit()
{
    ImGui::PushID("LamiaChaseState");
    bool changed = ImGui::DragFloat("Range to Attack", &range, 1.0f, 0.0f, 0.0f, "%.3f");
    // The |= evaluates the call each time; a || would skip this row in a frame where the first one
    // changed.
    changed |= ImGui::DragFloat("Speed", &mVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::PopID();
    return changed;
}

void LamiaChaseState::DebugDraw()
{
    if (mActor == nullptr)
        return;
    if (const GameObject* owner = StateOwner(*this))
        (*RenderManager::GetInstance())->DrawCircle(owner->mPosition, 2.0f * range, 100, kWhite, 1.0f);
}

void LamiaChaseState::FromJson(const nlohmann::json& record)
{
    // Held in a local until the range is read too, so if either read throws, neither setting has
    // changed.
    const float velocity = ReadFloat(record, "mVelocity");
    range = ReadFloat(record, "range");
    mVelocity = velocity;
}

void LamiaChaseState::ToJson(nlohmann::json& record)
{
    record["mVelocity"] = static_cast<double>(mVelocity);
    record["range"] = static_cast<double>(range);
}

// ---- surfacing ----

void LamiaLeaveWaterState::OnEnter()
{
    Cache();
    // A blow recorded before the rise is dropped, so only those landing while it surfaces are
    // answered here.
    if (mEnemyLogic != nullptr)
        mEnemyLogic->mLastHit = HitKind::None;
    Check(mEnemyLogic != nullptr, "mEnemyLogic != nullptr");
    Check(mLife != nullptr, "mLife != nullptr");
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    mTimer = 0.0f;
    StartAnimation("Lamia_ComingOut", false, true);
    if (mAnimationComp != nullptr)
        mAnimationComp->mbPause = false;
}

void LamiaLeaveWaterState::OnUpdate()
{
    if (mTimer >= kNearlyDone * mAnimationLength)
        SwitchState(*this, "LamiaAttackState");
    const int hit = LastHit();
    if (hit == kHammer)
        SwitchState(*this, "Lamia_HammerHit");
    else if (hit == kHeavy)
        SwitchState(*this, "LamiaStunState");
    if (IsDead())
        SwitchState(*this, "LamiaDieState");
    Advance();
}

// ---- attack ----

BackgroundMusicLogic* LamiaAttackState::Music() const
{
    // Asked of the hero's handle at each use instead of keeping a pointer, as the hero may go away
    // during the attack.
    return mPlayer.Get<BackgroundMusicLogic>();
}

void LamiaAttackState::OnEnter()
{
    Cache();
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    BackgroundMusicLogic* music = Music();
    Check(mAnimationComp != nullptr, "mAnimationComp != nullptr");
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    Check(player != nullptr, "player != nullptr");
    Check(mEnemyLogic != nullptr, "mLogic != nullptr");
    Check(music != nullptr, "mBackMusic != nullptr");
    StartAnimation("Lamia_Attack", false, true);
    mTimer = 0.0f;
    mbShotFired = false;
    // Without the hero's music the fight goes on in silence.
    if (music != nullptr && music->GetCurrentMusicName() == BackgroundMusicLogic::kLamiaCalm)
        music->SetMusic(BackgroundMusicLogic::kLamiaFight);
}

void LamiaAttackState::OnUpdate()
{
    // Set back in every update, so the music's timer cannot build up while the attack lasts.
    if (BackgroundMusicLogic* music = Music())
        music->mTimer = 0.0f;
    if (mTimer >= mAnimationLength)
        SwitchState(*this, "LamiaEnterWaterState");
    GameObject* owner = mOwner.Get();
    // Not tied to the end test above: a long frame that jumps past the whole animation still fires
    // the shot.
    if (mTimer >= mAnimationLength * kShotAt && !mbShotFired && owner != nullptr)
    {
        if (GameObject* shot = CreateFromArchetype("normalproj"))
        {
            // Needs the old position as well as the new one, so it has to come before the
            // assignment.
            shot->UpdateCell(shot->mPosition, owner->mPosition);
            shot->mPosition = owner->mPosition;
            if (auto* projectile = shot->GetComponent<ProjectileLogic>())
                projectile->Launch();
        }
        // Set even when no shot could be created, so each attack makes a single attempt.
        mbShotFired = true;
    }
    const int hit = LastHit();
    if (hit == kHammer)
        SwitchState(*this, "Lamia_HammerHit");
    else if (hit == kHeavy)
        SwitchState(*this, "Lamia_SuperHammerHit");
    Advance();
}

void LamiaAttackState::OnExit()
{
    mbShotFired = false;
    if (mAnimationComp != nullptr)
        mAnimationComp->mbPause = false;
}

// ---- diving ----

void LamiaEnterWaterState::OnEnter()
{
    Cache();
    Check(mEnemyLogic != nullptr, "mEnemyLogic != nullptr");
    Check(mLife != nullptr, "mLife != nullptr");
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    mTimer = 0.0f;
    StartAnimation("Lamia_GoingIn", false, true);
}

void LamiaEnterWaterState::OnUpdate()
{
    Advance();
    if (mTimer >= kNearlyDone * mAnimationLength)
    {
        // Returning here leaves a blow that landed in this same update pending, for the chase to
        // answer.
        SwitchState(*this, "LamiaChaseState");
        return;
    }
    const int hit = LastHit();
    if (hit == kHammer)
        SwitchState(*this, "Lamia_HammerHit");
    else if (hit == kHeavy)
        SwitchState(*this, "LamiaStunState");
    if (IsDead())
        SwitchState(*this, "LamiaDieState");
}

// ---- stunned ----

void LamiaStunState::OnEnter()
{
    Cache();
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    Check(mEnemyLogic != nullptr, "mEnemyLogic != nullptr");
    mTimer = 0.0f;
    StartAnimation("Lamia_Stunned", false, true);
}

void LamiaStunState::OnUpdate()
{
    // A stun animation of 2 seconds holds the Lamia for 6.
    if (mTimer >= kStunLengths * mAnimationLength)
        SwitchState(*this, "LamiaChaseState");
    // A heavy blow is left pending: the chase answers it.
    if (LastHit() == kHammer)
        SwitchState(*this, "Lamia_HammerHit");
    Advance();
}

// ---- hammer hit ----

void Lamia_HammerHit::OnEnter()
{
    Cache();
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    Check(mEnemyLogic != nullptr, "mLogic != nullptr");
    Check(mLife != nullptr, "mLife != nullptr");
    StartAnimation("Lamia_Hurt", false, true);
    mTimer = 0.0f;
    // Dealt on entry, so one blow costs its points once however long the reaction plays.
    if (mLife != nullptr)
        mLife->TakeDamage(mDamage);
}

void Lamia_HammerHit::OnUpdate()
{
    Advance();
    // Repeated while the reaction plays, so that the blow is not still pending when the chase
    // reads LastHit.
    if (mEnemyLogic != nullptr)
        mEnemyLogic->ConsumeHit();
    if (IsDead())
        SwitchState(*this, "LamiaDieState");
    if (mTimer >= kNearlyDone * mAnimationLength)
        SwitchState(*this, "LamiaChaseState");
}

// ---- heavy blow ----

Lamia_SuperHammerHit::Lamia_SuperHammerHit(const char* name) : LamiaState(name)
{
    // Set in the body because the member's own initializer gives only the entry's name and its
    // map.
    mDamage.value = kDamage;
}

// mDamage is tied to a map by pointer, so the copy has to be tied to its own mProperties. That map
// is declared before mDamage and therefore already built when the entry is made.
Lamia_SuperHammerHit::Lamia_SuperHammerHit(const Lamia_SuperHammerHit& other)
    : LamiaState(other), mDamage{"damage", &mProperties}
{
    // The map holds the copy's own entry; the value comes along.
    mDamage.value = other.mDamage.value;
}

void Lamia_SuperHammerHit::OnEnter()
{
    Cache();
    Check(mAnimationComp != nullptr, "mAnimationComp != nullptr");
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    Check(mLife != nullptr, "mLife != nullptr");
    Check(mEnemyLogic != nullptr, "mLogic != nullptr");
    mTimer = 0.0f;
    // The animation playing now is replayed, so the blow's reaction lasts as long as it.
    if (mAnimationComp != nullptr)
    {
        const float speed = mAnimationComp->mRelSpeed;
        mAnimationLength = speed > 0.0f ? TrackEnd(mAnimationComp) / speed : TrackEnd(mAnimationComp);
    }
    if (mAnimation != nullptr)
    {
        mAnimation->Play(true);
        if (mAnimationComp != nullptr)
            mAnimationComp->Update();
        mAnimation->mbUseWestArt = false;
    }
    // Consumed once, on entry, unlike in Lamia_HammerHit: a blow that lands later during the
    // replay is left for the chase.
    if (mEnemyLogic != nullptr)
        mEnemyLogic->ConsumeHit();
    if (mLife != nullptr)
        mLife->TakeDamage(mDamage.value);
}

void Lamia_SuperHammerHit::OnUpdate()
{
    Advance();
    // Death waits for the replay to end. It must be chosen ahead of the chase, which takes exactly
    // 0 hit points for a Health not yet filled and would set them to 30.
    if (mTimer >= kNearlyDone * mAnimationLength)
        SwitchState(*this, IsDead() ? "LamiaDieState" : "LamiaChaseState");
}

// ---- death ----

void LamiaDieState::OnEnter()
{
    // Counted on entry, since OnUpdate runs many times before the object is gone.
    if (GameObject* player = FindLevelObject("player"))
        if (auto* info = player->GetComponent<PlayerInfo>())
            info->mEnemyKills += 1;
    NotifyCompanionChargeChanged(1.0f);
    Cache();
    Check(mAnimation != nullptr, "mAnimation != nullptr");
    mTimer = 0.0f;
    StartAnimation("Lamia_Die", false, true);
}

void LamiaDieState::OnUpdate()
{
    // Asked again each update until the object is gone; the space ignores the repeats.
    if (mTimer >= mAnimationLength)
        RemoveObject(mOwner.Get());
    Advance();
}
