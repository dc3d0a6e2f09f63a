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
#include <cstring>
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

namespace
{
// Centre and bounding radius of a collider, the radius with a margin for rounding (touching shapes count as
// a hit in some tests). Sizes the tests do not treat as plain extents (negative, infinite, NaN) get an
// infinite radius, so the rejection can never disagree with the exact test.
void BoundOf(const BoxCollider& collider, float& x, float& y, float& r)
{
    const Vec2 centre = collider.GetCentre();
    x = centre.x;
    y = centre.y;
    const float w = collider.mCollSize.x;
    const float h = collider.mCollSize.y;
    if (!(w >= 0.0f && h >= 0.0f && std::isfinite(w) && std::isfinite(h)))
    {
        r = std::numeric_limits<float>::infinity();
        return;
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
    r = radius * 1.0001f + 0.001f;
}
} // namespace

void CollisionSystem::Bounds::Fill(const std::vector<BoxCollider*>& colliders)
{
    mX.resize(colliders.size());
    mY.resize(colliders.size());
    mRadius.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        BoundOf(*colliders[i], mX[i], mY[i], mRadius[i]);
}

void CollisionSystem::Bounds::Set(size_t index, const BoxCollider& collider)
{
    BoundOf(collider, mX[index], mY[index], mRadius[index]);
}

namespace
{
// Four lanes through the compiler's vector extension; it lowers to whatever the target has.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// All lanes set where the circle at (x, y) of radius r surely misses the circles at base.
Int4 Misses4(const float* xs, const float* ys, const float* rs, float x, float y, float r)
{
    const Float4 dx = Load4(xs) - x;
    const Float4 dy = Load4(ys) - y;
    const Float4 reach = Load4(rs) + r;
    return (dx * dx + dy * dy) > (reach * reach);
}

bool Misses(float xs, float ys, float rs, float x, float y, float r)
{
    const float dx = xs - x;
    const float dy = ys - y;
    const float reach = r + rs;
    // A NaN distance is no miss: the exact test decides it.
    return dx * dx + dy * dy > reach * reach;
}
} // namespace

size_t CollisionSystem::Bounds::NextCandidate(size_t from, float x, float y, float radius) const
{
    const size_t n = mX.size();
    const float* xs = mX.data();
    const float* ys = mY.data();
    const float* rs = mRadius.data();
    size_t k = from;
    // Sixteen at a time while everything misses; candidates are rare.
    for (; k + 16 <= n; k += 16)
    {
        const Int4 all = Misses4(xs + k, ys + k, rs + k, x, y, radius) &
                         Misses4(xs + k + 4, ys + k + 4, rs + k + 4, x, y, radius) &
                         Misses4(xs + k + 8, ys + k + 8, rs + k + 8, x, y, radius) &
                         Misses4(xs + k + 12, ys + k + 12, rs + k + 12, x, y, radius);
        if ((all[0] & all[1] & all[2] & all[3]) != -1)
            break;
    }
    for (; k < n; ++k)
        if (!Misses(xs[k], ys[k], rs[k], x, y, radius))
            return k;
    return n;
}

void CollisionSystem::CollideSpace(ColliderLists& lists)
{
    const std::vector<BoxCollider*>& dynamic = lists.mDynamic;
    const std::vector<BoxCollider*>& statics = lists.mStatic;
    if (dynamic.empty())
        return;
    const bool debug = PhysicsDebugDraw::IsShown();

    Bounds& bounds = mDynamicBounds;
    bounds.Fill(dynamic);
    // Static colliders never move during the pass: only the owners of dynamic ones are moved.
    mStaticBounds.Fill(statics);
    mStaticShapes.resize(statics.size());
    for (size_t s = 0; s < statics.size(); ++s)
        mStaticShapes[s] = statics[s]->GetShape();

    for (size_t i = 0; i < dynamic.size(); ++i)
    {
        BoxCollider& a = *dynamic[i];
        if (debug)
            QueueOutline(a);
        const int shapeA = a.mCollisionShape;
        const auto nextDynamic = [&](size_t from)
        { return bounds.NextCandidate(from, bounds.mX[i], bounds.mY[i], bounds.mRadius[i]); };
        const auto nextStatic = [&](size_t from)
        { return mStaticBounds.NextCandidate(from, bounds.mX[i], bounds.mY[i], bounds.mRadius[i]); };

        for (size_t j = nextDynamic(0); j < dynamic.size(); j = nextDynamic(j + 1))
        {
            if (j == i)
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
            bounds.Set(i, a);
            bounds.Set(j, b);
        }

        if (debug)
            for (const BoxCollider* other : statics)
                QueueOutline(*other);
        ColliderShape shapeOfA = a.GetShape();
        for (size_t s = nextStatic(0); s < statics.size(); s = nextStatic(s + 1))
        {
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
            bounds.Set(i, a);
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
