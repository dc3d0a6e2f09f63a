#pragma once

#include "IComp.h"
#include "math/Vec2.h"
#include "physics/CollisionShape.h"

class BoxCollider;
class RigidBody;

// Corner-handle editing of a collider's size in the inspector. Corners are the centre plus or minus half
// the size in the collider's own axes: 0 (+x, +y), 1 (-x, +y), 2 (+x, -y), 3 (-x, -y).
struct ColliderHandles
{
    static constexpr float kHandleSize = 8.0f;

    // The corner's world position, turned by the owner's rotation for an OBB.
    Vec2 Corner(int index) const;
    // Queues the four handles; on a press inside one starts a drag, on a press outside the collider turns
    // the handle mode off.
    void Pick(const Vec2& mouseWorld, bool mouseInViewport, bool leftDown, bool imguiWantsMouse);
    // Resizes from the grabbed corner, keeping the opposite one in place (for an unturned collider).
    void Drag(const Vec2& mouseWorld, bool mouseInViewport, bool leftDown);

    BoxCollider* mCollider = nullptr;
    bool mbDragging = false;
    int mCorner = 0;
    Vec2 mMouseStart;
    Vec2 mSizeStart;
    Vec2 mOffsetStart;
};

// The collision shape of an object: a size and an offset from the owner's position, one of four shapes,
// and a ghost flag for shapes that report contacts but are never pushed or pushed against.
class BoxCollider : public TComp<BoxCollider, IComp>
{
public:
    // Tested by the collision pass.
    static constexpr ComponentCategory kCategory = ComponentCategory::Collider;
    BoxCollider();
    // Every field but the body link: a copy starts with no body in the static list, and its Initialize
    // decides. The handle record is bound to the copy.
    BoxCollider(const BoxCollider& other);
    BoxCollider& operator=(const BoxCollider&) = delete;
    ~BoxCollider() override;

    // Links the owner's body (which makes the collider dynamic) and takes the owner's scale as the size
    // when the size is exactly (0, 0).
    void Initialize() override;
    // The table's rows with the handle button, and the corner handles while they are on.
    bool Edit() override;
    // The table's fields and the outside properties.
    void CopyFrom(IComp* other) override;
    // The saved fields and the list kind (compared only); the body link is runtime state.
    const IFieldTable* GetFieldTable() const override;

    // Queues the collider's outline.
    void DrawShape();
    // The owner's position plus the offset; the offset alone without an owner.
    Vec2 GetCentre() const;
    // What the shape tests and rays read of this collider.
    ColliderShape GetShape() const;
    // The inspector's shape choice: a CIRCLE takes its height as its diameter.
    void ChooseShape(int code);
    // The body went away: no body, and so back to the static list.
    void DetachBody();

    Vec2 mCollSize;
    Vec2 mOffset;
    bool ghost = false;
    RigidBody* mRigidBody = nullptr;
    int mCollisionShape = static_cast<int>(CollisionShape::AABB);
    // 1: the space's static list; 0: the dynamic list.
    int mListKind = 1;
    ColliderHandles mHandles;
};
