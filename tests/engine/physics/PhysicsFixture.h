#pragma once

// A one-space world for the physics tests: objects with a collider and an optional body, filed in the
// grid cell of their position, and a collision pass over a chosen cell range.

#include "EventHub.h"
#include "GameObject.h"
#include "Singleton.h"
#include "common/TestComponents.h"
#include "level/space/Space.h"
#include "physics/BoxCollider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class PhysicsWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sSpace = new Space("Main");
        SetLevelSpaceLookup([](const std::string& name) { return name == "Main" ? sSpace : nullptr; });
        (*CollisionSystem::GetInstance())->Initialize();
    }
    void TearDown() override
    {
        mObjects.clear();
        EventHub::Get().Clear();
        SetLevelSpaceLookup(nullptr);
        delete sSpace;
        sSpace = nullptr;
        DestroySingleton<CollisionSystem>();
        DestroySingleton<PhysicsSystem>();
    }

    struct Spec
    {
        Vec2 mPosition{};
        Vec2 mSize{100.0f, 100.0f};
        bool mbBody = false;
        ColliderState mState = ColliderState::Dynamic;
        CollisionShape mShape = CollisionShape::AABB;
        float mRotation = 0.0f;
        bool mbGhost = false;
    };

    // Filed and initialised; a dynamic body gets inverse mass 1 whatever its scale.
    GameObject& Add(const Spec& spec)
    {
        auto object = std::make_unique<GameObject>();
        object->mName = "Object" + std::to_string(mObjects.size());
        object->mSceneSpace = "Main";
        object->mPosition = spec.mPosition;
        object->mScale = spec.mSize;
        object->mRotation = spec.mRotation;
        auto* collider = static_cast<BoxCollider*>(object->AttachComponent(new BoxCollider()));
        collider->mCollisionShape = static_cast<int>(spec.mShape);
        collider->ghost = spec.mbGhost;
        if (spec.mbBody)
            static_cast<RigidBody*>(object->AttachComponent(new RigidBody()))->mColliderState =
                static_cast<int>(spec.mState);
        sSpace->AddToGrid(object.get(), Space::CellOf(object->mPosition));
        object->Initialize();
        if (RigidBody* body = object->GetComponent<RigidBody>(); body != nullptr && body->mInvMass != 0.0f)
            body->mInvMass = 1.0f;
        mObjects.push_back(std::move(object));
        return *mObjects.back();
    }

    // A logic component on the object that records its OnCollision calls.
    ProbeLogic& Listen(GameObject& object)
    {
        auto* probe = static_cast<ProbeLogic*>(object.AttachComponent(new ProbeLogic()));
        probe->SubscribeToCollisions();
        return *probe;
    }

    // One collision pass over the cells from first (top left) to last (bottom right).
    void Pass(const Vec2& first = {-2500.0f, 0.0f}, const Vec2& last = {0.0f, -2500.0f})
    {
        CollisionSystem::ColliderCells cells;
        CollisionSystem::GatherColliderCells(*sSpace, first, last, cells[sSpace]);
        (*CollisionSystem::GetInstance())->Collide(cells);
    }

    // Deletes every object and empties the cells that filed them.
    void Clear()
    {
        mObjects.clear();
        sSpace->mCells.clear();
    }

    static BoxCollider& Collider(GameObject& object) { return *object.GetComponent<BoxCollider>(); }
    static RigidBody& Body(GameObject& object) { return *object.GetComponent<RigidBody>(); }

    static inline Space* sSpace = nullptr;
    std::vector<std::unique_ptr<GameObject>> mObjects;
};
