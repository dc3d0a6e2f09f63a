/*
 * Flies one shot at the hero from launch to removal. Launch looks up the hero, takes heading,
 * speed and damage for the type and restarts the clock. Update then moves the shot and ends it
 * when its time runs out, while OnCollision ends it on contact with the hero. Hits, bursts and
 * landings all finish in Remove, which sets mbSpent, and both Update and OnCollision return early
 * once that is set. A rock also holds a handle to a separate shadow object, which has to be
 * removed along with it.
 */
#include "logiccomponents/ProjectileLogic.h"

#include "EditorFlags.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/particles/ParticleSystem.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/SFXPlayerLogic.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/FieldTable.h"

#include <cmath>
#include <imgui.h>

namespace
{
// Type:        1 homing, 2 homing debuff, 3 bomb, 4 fast, 5 rock, other plain.
struct TypeNumbers
{
    float mSpeed;
    float mDamage;
};

// Types outside 1 to 5, the default 0 included, get the plain shot's 30 and 15. Type 2 has zero
// damage because its effect is the mbDebuffed flag set in OnCollision.
TypeNumbers NumbersOf(int type)
{
    switch (type)
    {
    case 1:
        return {10.0f, 10.0f};
    case 2:
        return {10.0f, 0.0f};
    case 3:
        return {20.0f, 30.0f};
    case 4:
        return {25.0f, 10.0f};
    case 5:
        return {15.0f, 10.0f};
    default:
        return {30.0f, 15.0f};
    }
}

void PlaceAt(GameObject& object, const Vec2& position)
{
    // Needs the old position as well as the new one, so it has to run before the assignment.
    object.UpdateCell(object.mPosition, position);
    object.mPosition = position;
}

// Returns null when the archetype gives no object, so callers that use the result must test it.
GameObject* SpawnAt(const char* archetype, const Vec2& position)
{
    GameObject* object = CreateFromArchetype(archetype);
    if (object != nullptr)
        PlaceAt(*object, position);
    return object;
}
} // namespace

// The copy's mParticles also stays null until its own Launch finds the particle system of its own
// owner.
ProjectileLogic::ProjectileLogic(const ProjectileLogic& other)
    : TComp<ProjectileLogic, ILogic>(other), mPlayer(other.mPlayer), mHeading(other.mHeading),
      mSpeed(other.mSpeed), mDamage(other.mDamage), mBurstDistance(other.mBurstDistance),
      mPlayerDistance(other.mPlayerDistance), mTarget(other.mTarget), mTime(other.mTime),
      mLifeTime(other.mLifeTime), mType(other.mType), mPrevPosition(other.mPrevPosition),
      mCurPosition(other.mCurPosition), mbSpent(other.mbSpent)
{
}

namespace
{
bool EditType(ProjectileLogic& logic)
{
    // Ends a handle drag once the mouse leaves the viewport or button 0 is up. Slider values from
    // 6 upwards all behave as the plain shot.
    const InputHandler& input = **InputHandler::GetInstance();
    if (!input.IsMouseInViewport() || !input.mMouseCurrent[0])
        EditorHandleDragging = false;
    return ImGui::SliderInt("Projectile type", &logic.mType, 1, 100, "%d");
}
} // namespace

const IFieldTable* ProjectileLogic::GetFieldTable() const
{
    using F = Field<ProjectileLogic>;
    static const FieldTable<ProjectileLogic> table{
        F("mType", &ProjectileLogic::mType).Optional().EditWith(&EditType),
    };
    return &table;
}

void ProjectileLogic::Initialize()
{
    // Never equal to a first position, so the first update does not take the shot for a stopped one.
    mPrevPosition = Vec2(-1.0f, -1.0f);
    mbSpent = false;
    Launch();
    // A bomb gets no contacts, so it ends only through Update.
    if (mType != 3)
        SubscribeToCollisions();
}

Vec2 ProjectileLogic::HeadingTo(const Vec2& point) const
{
    const Vec2 to = point - mOwner->mPosition;
    const float length = to.Length();
    // From (0, 0) to (3, 4) the length is 5 and the result (0.6, 0.8). The test avoids dividing by
    // zero.
    return length > 0.0f ? to / length : Vec2();
}

void ProjectileLogic::RemoveShadow()
{
    RemoveObject(mShadow.Get());
    mShadow = ObjectHandle{};
}

void ProjectileLogic::Launch()
{
    // Launch may run more than once on the same shot, and without this a second rock launch would
    // lose the handle to the first shadow.
    RemoveShadow();
    if (mOwner == nullptr)
        return;
    mName = mOwner->mName;
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    // Without a hero the previous heading is kept.
    if (player != nullptr)
        mHeading = HeadingTo(player->mPosition);
    const TypeNumbers numbers = NumbersOf(mType);
    mSpeed = numbers.mSpeed;
    mDamage = numbers.mDamage;
    if (mType == 5)
    {
        // Replaces the aim at the hero, so mTarget must be set before Launch is called.
        mHeading = HeadingTo(mTarget);
        if (GameObject* shadow = SpawnAt("ShadowGentila", mTarget))
        {
            shadow->mScale = shadow->mScale * 0.5f;
            mShadow = shadow->GetHandle();
        }
    }
    mTime = 0.0f;
    mLifeTime = kLifeTime;
    mParticles = mOwner->GetComponent<ParticleSystem>();
    if (mParticles != nullptr)
    {
        mParticles->mPosition = mOwner->mPosition;
        mParticles->mDestination = mOwner->mPosition;
        // This is the address of the owner's position, not a copy, so it is valid only as long as
        // the owner exists.
        mParticles->mDestinationTarget = &mOwner->mPosition;
        for (ParticleSystem* link = mParticles; link != nullptr; link = link->NextPartSystem)
            link->mbPause = false;
    }
}

void ProjectileLogic::Remove()
{
    // Update still reads mbSpent and writes the clock after this returns.
    mbSpent = true;
    RemoveObject(mOwner);
}

void ProjectileLogic::HurtPlayer(GameObject& player)
{
    Health* health = player.GetComponent<Health>();
    if (health != nullptr)
        health->TakeDamage(mDamage);
    // Hit points are read after the damage, so a killing hit plays the death cry. A hero without
    // Health gets that cry too.
    if (auto* cries = player.GetComponent<SFXPlayerLogic>())
        cries->PlaySFX(health != nullptr && health->mHitPoints > 0.0f ? "SFXEmitterPlayeHurt"
                                                                      : "SFXEmitterPlayerDie");
}

void ProjectileLogic::Burst()
{
    const Vec2 at = mOwner->mPosition;
    for (int k = 0; k < kBombChildren; ++k)
        if (GameObject* child = SpawnAt("childproj", at))
            if (auto* shot = child->GetComponent<ProjectileLogic>())
            {
                // Steps of an eighth of a turn: k = 0 flies along (1, 0), k = 2 along about (0,
                // 1), and the eight children together cover the full circle.
                const float angle = static_cast<float>(k) * 0.785398163f;
                shot->mHeading = Vec2(std::cos(angle), std::sin(angle));
            }
    SpawnAt("SFXEmitterSorExplo", at);
    Remove();
}

void ProjectileLogic::Land()
{
    GameObject* player = mPlayer.Get();
    // Measured from the target point, not from the rock, which may have passed it. A hero 100 off
    // on both axes is about 141 away and is hurt; 130 off on both is about 184 and is not.
    if (player != nullptr && (player->mPosition - mTarget).Length() <= kRockReach)
        HurtPlayer(*player);
    const Vec2 at = mOwner->mPosition;
    SpawnAt("SFXEmitterGenRock", at);
    RemoveShadow();
    Remove();
    SpawnAt("RockFall", at);
}

void ProjectileLogic::Update()
{
    if (mOwner == nullptr || mbSpent || mOwner->mbPendingDestroy)
        return;
    mCurPosition = mOwner->mPosition;
    if (mCurPosition == mPrevPosition)
    {
        // Held in place by something: gone.
        RemoveShadow();
        Remove();
        return;
    }
    GameObject* player = mPlayer.Get();
    switch (mType)
    {
    case 1:
    case 2:
    {
        // The weakening shot lives twice as long, 6 against 3.
        const float life = mType == 2 ? mLifeTime * 2.0f : mLifeTime;
        if (mTime > life)
            Remove();
        else
        {
            mOwner->Move(mHeading, mSpeed);
            // Turned after the hero for the next update; a shot on his very spot keeps its heading.
            if (player != nullptr)
                if (const Vec2 heading = HeadingTo(player->mPosition); heading != Vec2())
                    mHeading = heading;
        }
        break;
    }
    case 3:
        if (mTime > mLifeTime || mPlayerDistance <= mBurstDistance)
            Burst();
        else
        {
            if (player != nullptr)
                mPlayerDistance = (player->mPosition - mOwner->mPosition).Length();
            mOwner->Move(mHeading, mSpeed);
        }
        break;
    case 5:
    {
        mOwner->Move(mHeading, mSpeed);
        GameObject* shadow = mShadow.Get();
        if (shadow != nullptr)
        {
            // The rock takes its shadow's sorting position on each update, while the shadow grows
            // as the rock comes down.
            mOwner->mSortingPos = shadow->mSortingPos;
            shadow->mScale += Vec2(0.2f, 0.2f);
        }
        // The rock falls towards smaller y, so reaching or passing the target's height counts as
        // landing.
        if (mOwner->mPosition.y <= mTarget.y)
            Land();
        // Landed or not, a second move: 30 units an update, the landing tested between the two.
        [[fallthrough]];
    }
    default:
        // Reached with the flag set only when a rock has just landed above; it must not move or be
        // removed again.
        if (mbSpent)
            break;
        if (mTime > mLifeTime)
        {
            RemoveShadow();
            Remove();
        }
        else
            mOwner->Move(mHeading, mSpeed);
        break;
    }
    mTime += FrameTime();
    // Stores where this update began, not where the move ended. A shot going from x = 100 to 110
    // is next compared as 110 against 100, so it counts as moving.
    mPrevPosition = mCurPosition;
}

void ProjectileLogic::OnCollision(BoxCollider* other)
{
    if (mbSpent || mOwner == nullptr || mOwner->mbPendingDestroy || other == nullptr)
        return;
    GameObject* player = mPlayer.Get();
    // A stale hero handle gives null here. On a hero with several colliders, only the one
    // GetComponent returns counts.
    if (player == nullptr || other->GetOwner() != player || player->GetComponent<BoxCollider>() != other)
        return;
    HurtPlayer(*player);
    if (mType == 2)
        if (auto* info = player->GetComponent<PlayerInfo>())
            info->mbDebuffed = true;
    if (mType == 5)
    {
        if (GameObject* sound = SpawnAt("SFXEmitterGenRock", mOwner->mPosition))
            if (auto* follow = sound->GetComponent<SFXMusicLogic>())
                follow->Follow(mOwner);
        RemoveShadow();
    }
    Remove();
}
