/*
 * Takes colliders from grid cells to delivered events in one pass. Update fills mCells, Collide
 * splits each space's cells into the lists in mLists, CollideSpace runs every dynamic collider
 * through the pair search, and the contacts gathered in mEvents are delivered last. Responses move
 * objects in the middle of the loops, so after each move the shape in hand and the search's stored
 * positions must be brought up to date before the next pair is tested. Bodies are answered in list
 * order, and later pairs see the positions left by earlier ones.
 */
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
    // The vectors are emptied but their map entries stay, so their memory is reused. Without a
    // space list, Collide still runs and empties the old collider lists.
    for (auto& entry : mCells)
        entry.second.clear();
    if (SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        spaces->GatherColliderCells(mCells);
    Collide(mCells);
}

// The pair searches go with their lists, so the next pass builds them from nothing. Must not be
// called while Collide is looping over mLists.
void CollisionSystem::ClearLists()
{
    mLists.clear();
    mCells.clear();
}

// Hands out pointers to the cells' own vectors, so no cell may be removed before the pass has
// split them. Looking up with find keeps the search from creating empty cells.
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
    // The lists keep their capacity from frame to frame; only spaces that ever had colliders get one. A
    // static list stays between passes (never read before its next split), so the split can keep it.
    for (auto& entry : mLists)
        entry.second.mbSplit = false;
    for (const auto& [space, vectors] : cells)
    {
        if (vectors.empty())
            continue;
        ColliderLists& lists = mLists[space];
        lists.mSearch.Split(vectors, lists.mDynamic, lists.mStatic);
        lists.mbSplit = true;
    }
    // A space with no cells this time would otherwise be tested with the colliders of an earlier
    // pass.
    for (auto& entry : mLists)
        if (!entry.second.mbSplit)
        {
            entry.second.mDynamic.clear();
            entry.second.mStatic.clear();
        }

    for (auto& entry : mLists)
        CollideSpace(entry.second);
    // Delivery waits until every space is finished, so logic that reacts to a collision cannot
    // disturb lists and searches still in use.
    DispatchEvents();

    mLastEventCount = mEvents.size();
    mEvents.clear();
    for (auto& entry : mLists)
        entry.second.mDynamic.clear();
}

namespace
{
// A null object counts as unmoved, which is why the zero that PlaceOf returns for it is never
// compared.
bool SamePlace(const GameObject* object, const Vec2& before)
{
    // NaN counts as moved, so the search looks again.
    return object == nullptr || (object->mPosition.x == before.x && object->mPosition.y == before.y);
}

Vec2 PlaceOf(const GameObject* object)
{
    return object != nullptr ? object->mPosition : Vec2{};
}
} // namespace

void CollisionSystem::CollideSpace(ColliderLists& lists)
{
    const std::vector<BoxCollider*>& dynamic = lists.mDynamic;
    const std::vector<BoxCollider*>& statics = lists.mStatic;
    // Two static colliders are never tested against each other, so without a dynamic one there is
    // nothing to do.
    if (dynamic.empty())
        return;
    const bool debug = PhysicsDebugDraw::IsShown();
    // Passing true makes the search rely on the comparison Split has just made, so an unchanged
    // static grid is not built again. The search keeps pointers to both lists, which must stay as
    // they are until the loop ends.
    lists.mSearch.Begin(dynamic, statics, true);
    for (size_t i = 0; i < dynamic.size(); ++i)
    {
        PairSearch::Prefetch(dynamic, i + 2);
        BoxCollider& a = *dynamic[i];
        if (debug)
            QueueOutline(a);
        // A shape code outside 1..4 selects no test against anything.
        const bool tested = IsValidShape(a.mCollisionShape);
        if (tested)
            CollideDynamic(lists.mSearch, dynamic, static_cast<int>(i));
        if (debug)
            for (const BoxCollider* other : statics)
                QueueOutline(*other);
        if (tested && !statics.empty())
            CollideStatic(lists.mSearch, dynamic, statics, static_cast<int>(i));
    }
}

void CollisionSystem::CollideDynamic(PairSearch& search, const std::vector<BoxCollider*>& dynamic, int index)
{
    BoxCollider& a = *dynamic[static_cast<size_t>(index)];
    // Candidates lie on both sides of index, so a pair comes up once from each collider and is
    // recorded twice if it still touches the second time.
    PairSearch::Candidates candidates = search.DynamicCandidates(index, -1);
    // a's shape changes only when the pass moves an object, after which it is read again.
    ColliderShape shapeOfA = a.GetShape();
    for (int k = 0; k < candidates.mCount; ++k)
    {
        const int j = candidates.mIndices[k];
        // The candidates were searched with a widened box, so the current boxes are compared
        // before the costlier shape test.
        if (!search.MayTouchDynamic(index, j))
            continue;
        BoxCollider& b = *dynamic[static_cast<size_t>(j)];
        const ShapeTest test = SelectTest(a.mCollisionShape, b.mCollisionShape);
        if (test == nullptr)
            continue;
        Contact contact{};
        if (!test(shapeOfA, b.GetShape(), &contact))
            continue;
        // Recorded before the ghost check, so ghosts report contacts but get no response.
        mEvents.emplace_back(&a, &b);
        if (a.ghost || b.ghost || a.mRigidBody == nullptr || b.mRigidBody == nullptr)
            continue;
        ApplyImpulse(*a.mRigidBody, *b.mRigidBody, contact);
        GameObject* ownerA = a.mRigidBody->mOwner;
        GameObject* ownerB = b.mRigidBody->mOwner;
        const Vec2 beforeA = PlaceOf(ownerA);
        const Vec2 beforeB = PlaceOf(ownerB);
        SeparateBodies(*a.mRigidBody, *b.mRigidBody, contact);
        // If neither object changed place, the shape and the candidates still hold.
        if (SamePlace(ownerA, beforeA) && SamePlace(ownerB, beforeB))
            continue;
        shapeOfA = a.GetShape();
        // Colliders other than a and b may have moved with their objects: the rest of the list is searched
        // again, as it is when a has left the room its candidates were searched with.
        bool others = search.Moved(ownerA, index, j);
        // Moved also stores the new positions in the search, so it has to run even when others is
        // already true. One call covers an owner shared by both.
        if (ownerB != ownerA)
            others |= search.Moved(ownerB, j, index);
        if (others || search.Strayed(index, candidates.mOrigin))
        {
            // Only indices above j are asked for, so no pair is answered twice in this loop: after
            // a move at 7, the new list starts at 8 or later. The k of -1 becomes 0 at the loop's
            // increment.
            candidates = search.DynamicCandidates(index, j);
            k = -1;
        }
    }
}

void CollisionSystem::CollideStatic(PairSearch& search, const std::vector<BoxCollider*>& dynamic,
                                    const std::vector<BoxCollider*>& statics, int index)
{
    BoxCollider& a = *dynamic[static_cast<size_t>(index)];
    PairSearch::Candidates candidates = search.StaticCandidates(index, -1);
    ColliderShape shapeOfA = a.GetShape();
    for (int k = 0; k < candidates.mCount; ++k)
    {
        const int s = candidates.mIndices[k];
        if (!search.MayTouchStatic(index, s))
            continue;
        // The static collider's own memory is not touched: the search keeps its shape and ghost flag.
        const ColliderShape shapeOfS = search.StaticShape(s);
        const ShapeTest test = SelectTest(a.mCollisionShape, static_cast<int>(shapeOfS.mShape));
        if (test == nullptr)
            continue;
        Contact contact{};
        if (!test(shapeOfA, shapeOfS, &contact))
            continue;
        mEvents.emplace_back(&a, statics[static_cast<size_t>(s)]);
        if (a.ghost || search.StaticGhost(s))
            continue;
        if (a.mRigidBody != nullptr)
        {
            Vec2& v = a.mRigidBody->mVelocity;
            // The normal points toward the static collider, so a positive value means moving into
            // it. At 10 the change is 19.08, which leaves -9.08: the body bounces back a little
            // slower.
            const float along = contact.mNormal.Dot(v);
            // Moving into the static one or along it: reflect the normal part.
            if (along >= 0.0f)
                v -= contact.mNormal * (kBounce * along);
        }
        const Vec2 before = PlaceOf(a.mOwner);
        PushOut(a, contact);
        if (SamePlace(a.mOwner, before))
            continue;
        shapeOfA = a.GetShape();
        // The result is not needed, since static candidates depend on this collider's position
        // alone, but the call must precede Strayed, which reads the stored position.
        search.Moved(a.mOwner, index, -1);
        if (search.Strayed(index, candidates.mOrigin))
        {
            candidates = search.StaticCandidates(index, s);
            k = -1;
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
    // The normal points from a to b, so a negative value means they are closing in.
    const float approach = (b.mVelocity - a.mVelocity).Dot(n);
    if (approach > 0.0f)
        return;
    const float shareA = a.mInvMass / total;
    const float shareB = b.mInvMass / total;
    // With equal inverse masses, a at speed 10 toward a resting b gives j = 19.08. Each squared
    // share is 0.25, so both change by 4.77: a keeps 5.23 and b gets 4.77. If b cannot move, a
    // takes all of it and ends at -9.08.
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
    // With equal inverse masses and a depth of 8, each owner is moved by 2 in opposite directions,
    // so half the overlap is left.
    const Vec2 push = contact.mNormal * contact.mDepth;
    if (a.mOwner != nullptr)
        a.mOwner->Move(-push * (shareA * shareA), 1.0f);
    if (b.mOwner != nullptr)
        b.mOwner->Move(push * (shareB * shareB), 1.0f);
}

void CollisionSystem::PushOut(BoxCollider& collider, const Contact& contact)
{
    // The other collider is static and takes no share. A depth of 3 along (1, 0) moves the owner
    // by (-3, 0).
    if (collider.mOwner != nullptr)
        collider.mOwner->Move(-(contact.mNormal * contact.mDepth), 1.0f);
}

void CollisionSystem::DispatchEvents()
{
    // Reading the pointers out and looping by index keeps this valid even if mEvents grows during
    // a call.
    for (size_t k = 0; k < mEvents.size(); ++k)
    {
        BoxCollider* a = mEvents[k].mColliderA;
        BoxCollider* b = mEvents[k].mColliderB;
        GameObject* ownerA = a->mOwner;
        GameObject* ownerB = b->mOwner;
        // Events are addressed by object id, so a contact lacking either owner is delivered to
        // neither.
        if (ownerA == nullptr || ownerB == nullptr)
            continue;
        mEventHub->NotifyCollision(static_cast<unsigned>(ownerA->mId), b);
        mEventHub->NotifyCollision(static_cast<unsigned>(ownerB->mId), a);
    }
}
