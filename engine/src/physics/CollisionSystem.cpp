#include "physics/CollisionSystem.h"

#include "EventHub.h"
#include "GameClass.h"
#include "GameObject.h"
#include "TypeRegistry.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "physics/BoxCollider.h"
#include "physics/Contact.h"
#include "physics/PhysicsDebugDraw.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <typeinfo>

namespace
{
const Color kPassColor{1.0f, 0.0f, 0.0f, 1.0f};

void QueueOutline(const BoxCollider& collider)
{
    const Vec2 centre = collider.GetCentre();
    const float angle = collider.mOwner != nullptr ? collider.mOwner->mRotation : 0.0f;
    PhysicsDebugDraw::RotatedRect(centre, angle, collider.mCollSize.x, collider.mCollSize.y, kPassColor);
}
} // namespace

CollisionSystem::CollisionSystem() : mEventHub(&EventHub::Get()) {}

TypeNode* CollisionSystem::RegisterType()
{
    return TypeRegistry::Register(TypeName<CollisionSystem>().c_str(), TypeName<ISystem>().c_str());
}

bool CollisionSystem::Initialize()
{
    // The pair tests are chosen by SelectTest's own table.
    mPassCount = 1;
    return true;
}

void CollisionSystem::Update()
{
    for (auto& entry : mCells)
        entry.second.clear();
    if (SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        spaces->GatherColliderCells(mCells);
    Collide(mCells);
}

void CollisionSystem::ClearLists()
{
    mLists.clear();
    mCells.clear();
}

void CollisionSystem::GatherColliderCells(Space& space, const Vec2& first, const Vec2& last, CellVectors& out)
{
    const std::string_view key = typeid(BoxCollider).name();
    for (float y = first.y; y >= last.y; y -= Space::CellSize)
        for (float x = first.x; x <= last.x; x += Space::CellSize)
        {
            auto cell = space.mCells.find(Vec2(x, y));
            if (cell == space.mCells.end())
                continue;
            auto colliders = cell->second.mComponents.find(key);
            if (colliders != cell->second.mComponents.end())
                out.push_back(&colliders->second);
        }
}

void CollisionSystem::Collide(const ColliderCells& cells)
{
    // The lists keep their capacity from frame to frame; only spaces that ever had colliders get one.
    for (auto& entry : mLists)
    {
        entry.second.mDynamic.clear();
        entry.second.mStatic.clear();
    }
    for (const auto& [space, vectors] : cells)
    {
        if (vectors.empty())
            continue;
        ColliderLists& lists = mLists[space];
        for (const std::vector<IComp*>* vector : vectors)
            for (IComp* component : *vector)
            {
                auto* collider = static_cast<BoxCollider*>(component);
                (collider->mListKind == 1 ? lists.mStatic : lists.mDynamic).push_back(collider);
            }
    }

    for (auto& entry : mLists)
        CollideSpace(entry.second);
    DispatchEvents();

    mEvents.clear();
    for (auto& entry : mLists)
    {
        entry.second.mDynamic.clear();
        entry.second.mStatic.clear();
    }
}

CollisionSystem::Bound CollisionSystem::BoundOf(const BoxCollider& collider)
{
    Bound bound;
    const Vec2 centre = collider.GetCentre();
    bound.mX = centre.x;
    bound.mY = centre.y;
    const float w = collider.mCollSize.x;
    const float h = collider.mCollSize.y;
    // Sizes the tests do not treat as plain extents (negative, infinite, NaN) are never rejected early, so
    // the rejection cannot change what the exact test would say.
    if (!(w >= 0.0f && h >= 0.0f && std::isfinite(w) && std::isfinite(h)))
    {
        bound.mRadius = std::numeric_limits<float>::infinity();
        return bound;
    }
    float radius = 0.0f;
    switch (static_cast<CollisionShape>(collider.mCollisionShape))
    {
    case CollisionShape::CIRCLE:
        radius = w * 0.5f;
        break;
    case CollisionShape::ELLIPSE:
        radius = std::max(w, h) * 0.5f;
        break;
    default:
        // Covers an AABB or OBB at any rotation.
        radius = 0.5f * std::sqrt(w * w + h * h);
        break;
    }
    // A margin for rounding: touching shapes count as a hit in some tests.
    bound.mRadius = radius * 1.0001f + 0.001f;
    return bound;
}

namespace
{
template <typename B> bool Apart(const B& a, const B& b)
{
    const float dx = b.mX - a.mX;
    const float dy = b.mY - a.mY;
    const float reach = a.mRadius + b.mRadius;
    return dx * dx + dy * dy > reach * reach;
}
} // namespace

void CollisionSystem::CollideSpace(ColliderLists& lists)
{
    const std::vector<BoxCollider*>& dynamic = lists.mDynamic;
    const std::vector<BoxCollider*>& statics = lists.mStatic;
    if (dynamic.empty())
        return;
    const bool debug = PhysicsDebugDraw::IsShown();

    mDynamicBounds.resize(dynamic.size());
    for (size_t i = 0; i < dynamic.size(); ++i)
        mDynamicBounds[i] = BoundOf(*dynamic[i]);
    // Static colliders never move during the pass: only the owners of dynamic ones are moved.
    mStaticBounds.resize(statics.size());
    mStaticShapes.resize(statics.size());
    for (size_t s = 0; s < statics.size(); ++s)
    {
        mStaticBounds[s] = BoundOf(*statics[s]);
        mStaticShapes[s] = statics[s]->GetShape();
    }

    for (size_t i = 0; i < dynamic.size(); ++i)
    {
        BoxCollider& a = *dynamic[i];
        if (debug)
            QueueOutline(a);
        const int shapeA = a.mCollisionShape;

        for (size_t j = 0; j < dynamic.size(); ++j)
        {
            if (j == i || Apart(mDynamicBounds[i], mDynamicBounds[j]))
                continue;
            BoxCollider& b = *dynamic[j];
            const ShapeTest test = SelectTest(shapeA, b.mCollisionShape);
            if (test == nullptr)
                continue;
            Contact contact{};
            if (!test(a.GetShape(), b.GetShape(), &contact))
                continue;
            mEvents.emplace_back(&a, &b);
            if (a.ghost || b.ghost || a.mRigidBody == nullptr || b.mRigidBody == nullptr)
                continue;
            ApplyImpulse(*a.mRigidBody, *b.mRigidBody, contact);
            SeparateBodies(*a.mRigidBody, *b.mRigidBody, contact);
            mDynamicBounds[i] = BoundOf(a);
            mDynamicBounds[j] = BoundOf(b);
        }

        ColliderShape shapeOfA = a.GetShape();
        for (size_t s = 0; s < statics.size(); ++s)
        {
            if (debug)
                QueueOutline(*statics[s]);
            if (Apart(mDynamicBounds[i], mStaticBounds[s]))
                continue;
            BoxCollider& other = *statics[s];
            const ShapeTest test = SelectTest(shapeA, other.mCollisionShape);
            if (test == nullptr)
                continue;
            Contact contact{};
            if (!test(shapeOfA, mStaticShapes[s], &contact))
                continue;
            mEvents.emplace_back(&a, &other);
            if (a.ghost || other.ghost)
                continue;
            if (a.mRigidBody != nullptr)
            {
                Vec2& v = a.mRigidBody->mVelocity;
                const float along = contact.mNormal.Dot(v);
                // Moving into the static one or along it: reflect the normal part.
                if (along >= 0.0f)
                    v -= contact.mNormal * (kBounce * along);
            }
            PushOut(a, contact);
            shapeOfA = a.GetShape();
            mDynamicBounds[i] = BoundOf(a);
        }
    }
}

void CollisionSystem::ApplyImpulse(RigidBody& a, RigidBody& b, const Contact& contact)
{
    const float total = a.mInvMass + b.mInvMass;
    // Two bodies that cannot move have no shares (0 / 0): they get no response at all.
    if (total == 0.0f)
        return;
    const Vec2& n = contact.mNormal;
    const float approach = (b.mVelocity - a.mVelocity).Dot(n);
    if (approach > 0.0f)
        return;
    const float shareA = a.mInvMass / total;
    const float shareB = b.mInvMass / total;
    const float j = -kBounce * approach;
    a.mVelocity -= n * (j * shareA * shareA);
    b.mVelocity += n * (j * shareB * shareB);
}

void CollisionSystem::SeparateBodies(RigidBody& a, RigidBody& b, const Contact& contact)
{
    const float total = a.mInvMass + b.mInvMass;
    if (total == 0.0f)
        return;
    const float shareA = a.mInvMass / total;
    const float shareB = b.mInvMass / total;
    const Vec2 push = contact.mNormal * contact.mDepth;
    if (a.mOwner != nullptr)
        a.mOwner->Move(-push * (shareA * shareA), 1.0f);
    if (b.mOwner != nullptr)
        b.mOwner->Move(push * (shareB * shareB), 1.0f);
}

void CollisionSystem::PushOut(BoxCollider& collider, const Contact& contact)
{
    if (collider.mOwner != nullptr)
        collider.mOwner->Move(-(contact.mNormal * contact.mDepth), 1.0f);
}

void CollisionSystem::DispatchEvents()
{
    for (size_t k = 0; k < mEvents.size(); ++k)
    {
        BoxCollider* a = mEvents[k].mColliderA;
        BoxCollider* b = mEvents[k].mColliderB;
        GameObject* ownerA = a->mOwner;
        GameObject* ownerB = b->mOwner;
        if (ownerA == nullptr || ownerB == nullptr)
            continue;
        mEventHub->NotifyCollision(static_cast<unsigned>(ownerA->mId), b);
        mEventHub->NotifyCollision(static_cast<unsigned>(ownerB->mId), a);
    }
}
