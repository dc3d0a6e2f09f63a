/*
 * Runs the rock thrower as two states that hand over to each other by name. The idle state counts
 * a random wait while the hero is in sight, starts the attack animation and switches. The launch
 * state then takes one step per frame, picked by its flags: throw the rock, raise it, slide the
 * shadow, drop a second rock and switch back. Its timer gates only the sound and the throw; the
 * later steps end on positions. Spawned objects are kept as handles and looked up again before
 * use, so one that has vanished is noticed.
 */
#include "gentilalogic/GentilaStates.h"

#include "BackgroundMusicLogic.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/ProjectileLogic.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/StateHelpers.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

#include <cstdlib>

namespace
{
// Without a window (tests) the reference picture's height stands in.
constexpr float kReferenceHeight = 1080.0f;

float ScreenHeight()
{
    const Window* window = (*GameClass::GetInstance())->mWindow;
    // A window whose height is not above 0 counts as no window.
    return window != nullptr && window->mHeight > 0.0f ? window->mHeight : kReferenceHeight;
}

// Keeps a handle that still resolves and searches by name only otherwise; without a hero the
// result is an empty handle.
ObjectHandle FindHero(const ObjectHandle& known)
{
    if (known.Get() != nullptr)
        return known;
    GameObject* hero = FindLevelObject("player");
    return hero != nullptr ? hero->GetHandle() : ObjectHandle{};
}

AnimationChange* FindAnimation(const State& state)
{
    GameObject* owner = StateOwner(state);
    AnimationChange* animation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(animation != nullptr);
    return animation;
}

void FaceRight(AnimationChange* animation)
{
    if (animation != nullptr && animation->AnimationComp() != nullptr)
        animation->AnimationComp()->mbFlipX = true;
}

// The hero near her hears the fight track, from the forest's calm one, until he has been away a while.
void HoldFightMusic(const GameObject* hero, const GameObject* owner)
{
    if (hero == nullptr || owner == nullptr ||
        (hero->mPosition - owner->mPosition).Length() > GentilaIddleState::kFightMusicRange)
        return;
    auto* music = hero->GetComponent<BackgroundMusicLogic>();
    if (music == nullptr)
        return;
    if (music->GetCurrentMusicName() == BackgroundMusicLogic::kGaltzagorriCalm)
        music->SetMusic(BackgroundMusicLogic::kGaltzagorriFight);
    // Zeroed on every frame in range, whatever track plays, so the time away starts over while the
    // hero stays near.
    music->mTimer = 0.0f;
}

GameObject* Spawn(const char* archetype, Vec2 at)
{
    GameObject* object = CreateFromArchetype(archetype);
    if (object != nullptr)
    {
        // The cell update needs the old position, so it comes before the assignment that
        // overwrites it.
        object->UpdateCell(object->mPosition, at);
        object->mPosition = at;
    }
    return object;
}
} // namespace

void GentilaIddleState::OnEnter()
{
    // rand() % 7 gives 0 to 6, so the wait is a whole number from 5 to 11.
    mWaitTime = static_cast<float>(std::rand() % 7 + 5);
    mHero = FindHero(mHero);
    mTimer = 0.0f;
    mAnimation = FindAnimation(*this);
    if (mAnimation != nullptr)
        mAnimation->ChangeAnimation("Jentila_Idle", true);
    FaceRight(mAnimation);
    mSightRange = kSightRange;
}

void GentilaIddleState::OnUpdate()
{
    const GameObject* hero = mHero.Get();
    const GameObject* owner = StateOwner(*this);
    HoldFightMusic(hero, owner);
    // A hero out of sight freezes the wait; it resumes where it stood.
    if (hero != nullptr && owner != nullptr && (hero->mPosition - owner->mPosition).Length() <= mSightRange)
        mTimer += FrameTime();
    if (mTimer >= mWaitTime)
    {
        // The launch state does not start this animation itself, so it has to begin here, before
        // the switch.
        if (mAnimation != nullptr)
            mAnimation->ChangeAnimation("Jentila_Attack", true);
        SwitchState(*this, "GentilaLaunchState");
    }
}

void GentilaLaunchState::OnEnter()
{
    mHero = FindHero(mHero);
    if (mOwner.Get() == nullptr)
        if (GameObject* owner = StateOwner(*this))
            mOwner = owner->GetHandle();
    // The flags decide which step OnUpdate takes, so a state entered again with old ones would
    // skip the throw. The rock and shadow handles need no reset here, as Fall empties them.
    mbSoundStarted = mbRockThrown = mbShadowArrived = mbIdlePlayed = mbShadowMoving = false;
    mAnimation = FindAnimation(*this);
    FaceRight(mAnimation);
    mThrowTime = kThrowTime;
    mTimer = 0.0f;
}

// Once the throw time is reached, one branch runs per frame. The order of the tests matters:
// mbShadowArrived is still false while the shadow slides, so mbShadowMoving has to be tested first
// or Rise would run again.
void GentilaLaunchState::OnUpdate()
{
    GameObject* owner = mOwner.Get();
    if (owner == nullptr)
        return;
    HoldFightMusic(mHero.Get(), owner);
    mTimer += FrameTime();
    if (!mbSoundStarted && mTimer > kSoundTime)
    {
        // Raised before the spawn, so a failed spawn is not tried again on the next frame.
        mbSoundStarted = true;
        if (GameObject* sound = Spawn("SFXEmitterGentila", owner->mPosition))
            if (auto* follow = sound->GetComponent<SFXMusicLogic>())
                follow->Follow(owner);
    }
    if (mTimer < mThrowTime)
        return;

    const float height = ScreenHeight();
    if (!mbRockThrown)
        Throw(*owner);
    else if (mbShadowMoving)
        MoveShadow(*owner);
    else if (!mbShadowArrived)
        Rise(*owner, height);
    else
    {
        Fall(height);
        return;
    }

    // Rise raises mbShadowMoving, so she returns to idle in the same frame the rock counts as
    // gone, and mbIdlePlayed keeps the animation from restarting on later frames.
    if (mbShadowMoving && !mbIdlePlayed)
    {
        mbIdlePlayed = true;
        if (mAnimation != nullptr)
            mAnimation->ChangeAnimation("Jentila_Idle", true);
    }
}

// A rock that mRock still finds is put back at the hand instead of spawning another. A failed
// spawn counts as thrown too: Rise then finds no rock and goes straight on to the shadow.
void GentilaLaunchState::Throw(GameObject& owner)
{
    GameObject* rock = mRock.Get();
    if (rock == nullptr)
    {
        rock = Spawn("prockhand", owner.mPosition + Vec2(kHandX, kHandY));
        mRock = rock != nullptr ? rock->GetHandle() : ObjectHandle{};
    }
    if (rock != nullptr)
    {
        rock->mSortingPos = owner.mSortingPos - Vec2(0.0f, 20.0f);
        rock->UpdateCell(rock->mPosition, owner.mPosition + Vec2(kHandX, kHandY));
        rock->mPosition = owner.mPosition + Vec2(kHandX, kHandY);
    }
    mbRockThrown = true;
}

void GentilaLaunchState::MoveShadow(GameObject& owner)
{
    GameObject* shadow = mShadow.Get();
    if (shadow == nullptr)
    {
        shadow = Spawn("ShadowGentila", owner.mPosition);
        if (shadow == nullptr)
        {
            // Without a shadow the rock falls at once.
            mbShadowMoving = false;
            mbShadowArrived = true;
            return;
        }
        shadow->mScale = shadow->mScale * 0.5f;
        mShadow = shadow->GetHandle();
    }
    const Vec2 to = mTarget - shadow->mPosition;
    const float distance = to.Length();
    // At distance 0 the division would give no direction, so the shadow stays put and the test
    // below ends the slide.
    if (distance > 0.0f)
        shadow->Move(to / distance, kShadowSpeed);
    // Measured again after the step, so an arrival is noticed in the same frame; Fall runs on the
    // next one.
    if ((mTarget - shadow->mPosition).Length() < kShadowArrival)
    {
        mbShadowMoving = false;
        mbShadowArrived = true;
    }
}

// With a screen height of 1080 and her at y = 100, the rock leaves the hand at 100 + 1711 = 1811
// and counts as gone above 1080 + 1000 + 100 = 2180. The target follows the hero up to and
// including that frame, then stays fixed for the slide and the drop.
void GentilaLaunchState::Rise(GameObject& owner, float screenHeight)
{
    GameObject* rock = mRock.Get();
    // A rock removed by somebody else counts as gone from the screen.
    if (rock == nullptr || rock->mPosition.y > screenHeight + kAboveScreen + owner.mPosition.y)
    {
        mbShadowMoving = true;
        mbIdlePlayed = false;
    }
    if (rock != nullptr)
    {
        // Divided by its own length, the vector is a pure direction of length 1.
        const Vec2 up = Vec2(-805.312f, 1711.767f) / Vec2(-805.312f, 1711.767f).Length();
        rock->Move(up, kRiseSpeed);
        rock->mSortingPos = owner.mSortingPos - Vec2(0.0f, 20.0f);
    }
    // The rock falls where the hero stood as it left the screen.
    if (const GameObject* hero = mHero.Get())
        mTarget = hero->mPosition;
}

// Ends the throw: the risen rock and the shadow go, and a separate object falls in their place.
// For a target at y = 200 and a screen height of 1080 it starts at 1080 + 1000 + 200 = 2280,
// straight above the target.
void GentilaLaunchState::Fall(float screenHeight)
{
    GameClass& game = **GameClass::GetInstance();
    if (GameObject* rock = mRock.Get())
        game.DestroyObject(rock);
    if (GameObject* shadow = mShadow.Get())
        game.DestroyObject(shadow);
    mRock = ObjectHandle{};
    mShadow = ObjectHandle{};
    if (GameObject* falling = Spawn("projectilerock", {mTarget.x, screenHeight + kAboveScreen + mTarget.y}))
    {
        // It sorts at the landing spot, not where it flies.
        falling->mSortingPos = {mTarget.x, mTarget.y - 0.5f * falling->mScale.y};
        if (auto* projectile = falling->GetComponent<ProjectileLogic>())
        {
            projectile->mTarget = mTarget;
            projectile->Launch();
        }
    }
    SwitchState(*this, "GentilaIddleState");
}
