/*
 * Turns collider contacts into hit marks: a collision callback filters the touched object and
 * hands it to EnemyLogic::RegisterHit with the kind of the attack. Initialize subscribes each box
 * to collisions. The tackle is gated by a flag that starts cleared, the heavy blow by its elapsed
 * time, and the spin by nothing.
 */
#include "playerlogic/HitBoxes.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "logiccomponents/EnemyLogic.h"
#include "physics/BoxCollider.h"

namespace
{
constexpr int kBrokenMark = 9;

// Gives null for a missing collider, a collider without an owner or an object already waiting to
// be destroyed, so a dying object takes no mark.
GameObject* TouchedObject(BoxCollider* other)
{
    GameObject* object = other != nullptr ? other->GetOwner() : nullptr;
    return object != nullptr && !object->mbPendingDestroy ? object : nullptr;
}
} // namespace

void TackleLogic::Initialize()
{
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    mbActive = false;
    SubscribeToCollisions();
}

void TackleLogic::OnCollision(BoxCollider* other)
{
    if (mbActive)
        EnemyLogic::RegisterHit(TouchedObject(other), HitKind::Tackle);
}

void SuperHit::Initialize()
{
    SubscribeToCollisions();
    mParticles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
    if ((*GameClass::GetInstance())->mbPlayerInWater && mOwner != nullptr)
    {
        if (Sprite* sprite = mOwner->GetComponent<Sprite>())
            sprite->mbVisible = false;
        // The water burst is the second system of the chain. With only one system this becomes
        // null, and the null tests below and in Update then skip the particles.
        if (mParticles != nullptr)
            mParticles = mParticles->NextPartSystem;
    }
    if (mParticles != nullptr)
        mParticles->mbPause = false;
    mElapsed = 0.0f;
    mFrames = 0;
}

void SuperHit::Update()
{
    mElapsed += FrameTime();
    // The counter is read before it grows: the first two updates see 0 and 1 and let the burst
    // run, the third sees 2 and pauses it.
    if (mFrames++ > 1 && mParticles != nullptr)
        mParticles->mbPause = true;
    if (mOwner == nullptr)
        return;
    const BoxCollider* box = mOwner->GetComponent<BoxCollider>();
    if (RenderManager* render = *RenderManager::GetInstance())
        render->DrawCircle(mOwner->mPosition, box != nullptr ? box->mCollSize.x : 0.0f, 100,
                           Color{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
}

void SuperHit::OnCollision(BoxCollider* other)
{
    // A contact at exactly kActiveTime still counts; later ones do nothing, even if the object
    // lives on.
    if (mElapsed > kActiveTime)
        return;
    GameObject* object = TouchedObject(other);
    if (object == nullptr)
        return;
    if (object->Tag == static_cast<int>(ObjectTag::Enemy))
        EnemyLogic::RegisterHit(object, HitKind::SuperHammerHit);
    else if (object->Tag == static_cast<int>(ObjectTag::Breakable))
        object->Tag = kBrokenMark;
}

void TornadoLogic::Initialize()
{
    SubscribeToCollisions();
}

void TornadoLogic::OnCollision(BoxCollider* other)
{
    EnemyLogic::RegisterHit(TouchedObject(other), HitKind::HammerSpin);
}
