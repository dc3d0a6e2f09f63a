#pragma once

#include "Event.h"
#include "ISystem.h"
#include "Singleton.h"
#include "math/Vec2.h"
#include "physics/CollisionShape.h"
#include "physics/PairSearch.h"
#include "physics/ShapeTests.h"

#include <map>
#include <vector>

class BoxCollider;
class EventHub;
class IComp;
class RigidBody;
class Space;
struct Contact;

// Once per frame, after the physics step: gathers the colliders of the grid cells around each space's
// camera, tests every dynamic collider against every other dynamic one and every static one, answers each
// contact between two solid colliders with a change of velocity and position, records every contact (ghosts
// included) and, when all spaces are done, delivers them as OnCollision calls to both objects' logic.
class CollisionSystem : public ISystem
{
public:
    // The collider vectors of a space's cells in range, top row first, left to right within a row.
    using CellVectors = std::vector<std::vector<IComp*>*>;
    using ColliderCells = std::map<Space*, CellVectors>;

    struct ColliderLists
    {
        std::vector<BoxCollider*> mDynamic;
        std::vector<BoxCollider*> mStatic;
        // The pair search over this space's lists, kept from frame to frame.
        PairSearch mSearch;
        // Whether the pass under way split this space's cells.
        bool mbSplit = false;
    };

    // Restitution 0.908: an approach speed e becomes a change of (1 + 0.908) e along the normal.
    static constexpr float kBounce = 1.908f;

    CollisionSystem();
    TypeNode* RegisterType() override;
    static CollisionSystem** GetInstance() { return SingletonAddress<CollisionSystem>(); }
    bool Initialize() override;
    // Gathers the cells around the cameras of the current level's spaces and runs one pass over them.
    void Update() override;
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Empties the per-space dynamic and static collider lists.
    void ClearLists();

    // One pass over gathered cells: split, narrow phase, delivery, then the frame's dynamic lists are
    // emptied.
    void Collide(const ColliderCells& cells);

    // Appends, for each existing cell from first (top left) to last (bottom right), its collider vector.
    static void GatherColliderCells(Space& space, const Vec2& first, const Vec2& last, CellVectors& out);

    // Velocity response between two bodies, shared by inverse mass; nothing when they already separate or
    // when neither can move.
    static void ApplyImpulse(RigidBody& a, RigidBody& b, const Contact& contact);
    // Moves both owners apart by the squared shares of the depth; nothing when neither can move.
    static void SeparateBodies(RigidBody& a, RigidBody& b, const Contact& contact);
    // Moves the collider's owner back by the whole depth.
    static void PushOut(BoxCollider& collider, const Contact& contact);

    int mPassCount = 0;
    std::map<Space*, ColliderLists> mLists;
    std::vector<CollisionEvent> mEvents;
    // How many contacts the last pass recorded (the events themselves are gone once delivered).
    size_t mLastEventCount = 0;
    EventHub* mEventHub = nullptr;

private:
    void CollideSpace(ColliderLists& lists);
    // One dynamic collider against every other dynamic one, then against the static ones, each in list
    // order; the search leaves out only pairs whose boxes are apart.
    void CollideDynamic(PairSearch& search, const std::vector<BoxCollider*>& dynamic, int index);
    void CollideStatic(PairSearch& search, const std::vector<BoxCollider*>& dynamic,
                       const std::vector<BoxCollider*>& statics, int index);
    void DispatchEvents();

    ColliderCells mCells;
};
