/*
 * Keeps a collider's size, offset and shape, and turns them into the ColliderShape that the
 * collision pass tests. Initialize looks up the owner's RigidBody and sets mListKind with it,
 * which decides the list the next pass puts the collider in. In the inspector, Edit draws the
 * outline, runs the field table and then passes the mouse to ColliderHandles, whose Pick starts a
 * drag and whose Drag writes the size and offset back. The handles are live only while
 * ColliderHandleMode is on and gHandleCollider names this collider, so the two are set and cleared
 * together.
 */
#include "physics/BoxCollider.h"

#include "EditorFlags.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "physics/PhysicsDebugDraw.h"
#include "physics/RigidBody.h"
#include "physics/ShapeTests.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <cmath>
#include <imgui.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
const Color kOutlineColor{0.489f, 1.0f, 0.0f, 1.0f};
const Color kHandleColor{1.0f, 1.0f, 1.0f, 1.0f};

// The collider whose corner handles are live; only one inspector edits handles at a time.
BoxCollider* gHandleCollider = nullptr;

float OwnerRotation(const BoxCollider& collider)
{
    return collider.mOwner != nullptr ? collider.mOwner->mRotation : 0.0f;
}
} // namespace

// With size (10, 6), corner 2 is (5, -3) from the centre; an OBB turned a quarter turn
// counter-clockwise has it at (3, 5).
Vec2 ColliderHandles::Corner(int index) const
{
    const Vec2 half = mCollider->mCollSize * 0.5f;
    const Vec2 local{(index == 0 || index == 2) ? half.x : -half.x, index < 2 ? half.y : -half.y};
    const Vec2 centre = mCollider->GetCentre();
    if (mCollider->mCollisionShape != static_cast<int>(CollisionShape::OBB))
        return centre + local;
    const float angle = OwnerRotation(*mCollider);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return centre + Vec2{local.x * c - local.y * s, local.x * s + local.y * c};
}

void ColliderHandles::Pick(const Vec2& mouseWorld, bool mouseInViewport, bool leftDown, bool imguiWantsMouse)
{
    if (mCollider == nullptr)
        return;
    const float angle = OwnerRotation(*mCollider);
    for (int i = 0; i < 4; ++i)
        PhysicsDebugDraw::RotatedRect(Corner(i), angle, kHandleSize, kHandleSize, kHandleColor);

    // A drag under way must not be started again, or its start values would be overwritten while
    // the button is held.
    if (!mouseInViewport || !leftDown || imguiWantsMouse || mbDragging)
        return;
    // Where the handles of a small collider overlap, the lowest corner index wins.
    for (int i = 0; i < 4; ++i)
        if (PointInRotatedRect(mouseWorld, Corner(i), kHandleSize, kHandleSize, angle))
        {
            mbDragging = true;
            mCorner = i;
            // Drag works from this snapshot, not from the previous frame, so rounding does not
            // build up over a long drag.
            mMouseStart = mouseWorld;
            mSizeStart = mCollider->mCollSize;
            mOffsetStart = mCollider->mOffset;
            return;
        }
    if (!PointInRotatedRect(mouseWorld, mCollider->GetCentre(), mCollider->mCollSize.x,
                            mCollider->mCollSize.y, 0.0f))
        ColliderHandleMode = false;
}

void ColliderHandles::Drag(const Vec2& mouseWorld, bool mouseInViewport, bool leftDown)
{
    if (mCollider == nullptr || !mbDragging)
        return;
    // Releasing the button or leaving the viewport ends the drag and keeps the last size.
    if (!mouseInViewport || !leftDown)
    {
        mbDragging = false;
        return;
    }
    const Vec2 d = mouseWorld - mMouseStart;
    const float sx = (mCorner == 0 || mCorner == 2) ? 1.0f : -1.0f;
    const float sy = mCorner < 2 ? 1.0f : -1.0f;
    // The size takes the whole mouse movement and the centre half of it. From size (10, 10),
    // dragging corner 1 by (-4, 2) gives size (14, 12) and an offset shift of (-2, 1), which
    // leaves corner 2 at (5, -5) from the old centre.
    mCollider->mCollSize = mSizeStart + Vec2{sx * d.x, sy * d.y};
    mCollider->mOffset = mOffsetStart + d * 0.5f;
    if (mCollider->mCollisionShape == static_cast<int>(CollisionShape::CIRCLE))
        mCollider->mCollSize.x = mCollider->mCollSize.y;
}

BoxCollider::BoxCollider() = default;

BoxCollider::BoxCollider(const BoxCollider& other)
    : TComp(other), mCollSize(other.mCollSize), mOffset(other.mOffset), ghost(other.ghost),
      mCollisionShape(other.mCollisionShape), mHandles(other.mHandles)
{
    // The copied record may still point at the source, and the copy's handles would then resize
    // the wrong collider.
    mHandles.mCollider = this;
}

BoxCollider::~BoxCollider()
{
    // gHandleCollider is a plain pointer, so it must not outlive the collider it names.
    if (gHandleCollider == this)
    {
        gHandleCollider = nullptr;
        ColliderHandleMode = false;
    }
}

void BoxCollider::Initialize()
{
    if (mOwner == nullptr)
        return;
    if (RigidBody* body = mOwner->GetComponent<RigidBody>())
    {
        // The link and the list kind change together; the pass treats a list kind other than 1 as
        // dynamic.
        mRigidBody = body;
        mListKind = 0;
    }
    else
        DetachBody();
    // Both components must be zero: a size of (0, 5) is kept as it is.
    if (mCollSize.x == 0.0f && mCollSize.y == 0.0f)
        mCollSize = mOwner->mScale;
}

void BoxCollider::ChooseShape(int code)
{
    mCollisionShape = code;
    // The circle's radius comes from the width, so the height is copied there: (30, 20) becomes
    // (20, 20).
    if (mCollisionShape == static_cast<int>(CollisionShape::CIRCLE))
        mCollSize.x = mCollSize.y;
}

void BoxCollider::DetachBody()
{
    mRigidBody = nullptr;
    mListKind = 1;
}

// PairSearch repeats this sum when it builds its boxes and when an object moves, so a change here
// must be made there too.
Vec2 BoxCollider::GetCentre() const
{
    return mOwner != nullptr ? mOwner->mPosition + mOffset : mOffset;
}

// A snapshot: it does not follow later moves, so callers read it again after one. The shape code
// is cast without a check, and IsValidShape is the caller's job.
ColliderShape BoxCollider::GetShape() const
{
    return {static_cast<CollisionShape>(mCollisionShape), GetCentre(), mCollSize, OwnerRotation(*this)};
}

void BoxCollider::DrawShape()
{
    const Vec2 centre = GetCentre();
    switch (static_cast<CollisionShape>(mCollisionShape))
    {
    // An ellipse is outlined by its bounding rectangle. A code outside the enum matches no case
    // and draws nothing.
    case CollisionShape::AABB:
    case CollisionShape::ELLIPSE:
        PhysicsDebugDraw::Rect(centre, mCollSize, kOutlineColor);
        break;
    case CollisionShape::CIRCLE:
        PhysicsDebugDraw::Circle(centre, mCollSize.x, 100, kOutlineColor);
        break;
    case CollisionShape::OBB:
        PhysicsDebugDraw::RotatedRect(centre, OwnerRotation(*this), mCollSize.x, mCollSize.y, kOutlineColor);
        break;
    }
}

namespace
{
// Kept as read so the file is saved unchanged; the collision pass never tests such a collider.
void ReadShape(BoxCollider& collider, const nlohmann::json& record)
{
    if (!record.contains("mCollisionShape"))
        return;
    collider.mCollisionShape = ReadInt(record, "mCollisionShape");
    if (!IsValidShape(collider.mCollisionShape))
        std::cerr << "BoxCollider: \"mCollisionShape\" " << collider.mCollisionShape
                  << " is not a shape (1 to 4); the collider is never tested" << std::endl;
}

// The handle button, then the shape choice (a CIRCLE takes its height as its diameter).
bool EditShape(BoxCollider& collider)
{
    if (ImGui::Button("EDIT"))
    {
        // Pressing the button on a second collider takes the handles over; only pressing it on the
        // live one turns them off.
        const bool on = !(ColliderHandleMode && gHandleCollider == &collider);
        ColliderHandleMode = on;
        gHandleCollider = on ? &collider : nullptr;
        if (on)
        {
            collider.mHandles.mCollider = &collider;
            collider.mHandles.mbDragging = false;
        }
    }
    static const char* const kShapes[] = {"AABB", "CIRCLE", "ELLIPSE", "OBB"};
    // Codes start at 1 and the list at 0. A stored 7 becomes index 6, which names no entry, and
    // stays 7 until the user picks a shape.
    int index = collider.mCollisionShape - 1;
    if (!ImGui::Combo("Shape", &index, kShapes, 4))
        return false;
    collider.ChooseShape(index + 1);
    return true;
}
} // namespace

const IFieldTable* BoxCollider::GetFieldTable() const
{
    using F = Field<BoxCollider>;
    static const FieldTable<BoxCollider> table{
        F("mOffset", &BoxCollider::mOffset).Optional().Label("Offset"),
        F("mCollSize", &BoxCollider::mCollSize).Label("Scale").Drag(2.0f),
        // An archetype's ghost flag is not pushed onto its instances, nor does it tell them apart.
        F("ghost", &BoxCollider::ghost).Optional(false).Label("Ghost").NotCopied().NotCompared(),
        F("mCollisionShape", &BoxCollider::mCollisionShape).ReadWith(&ReadShape).EditWith(&EditShape),
        // A collider with a body differs from one without.
        F("mListKind", &BoxCollider::mListKind).NotSaved().NotCopied().Hidden(),
    };
    return &table;
}

bool BoxCollider::Edit()
{
    DrawShape();
    // Runs before the handle check because the button among the fields can switch the handles on
    // or off.
    const bool changed = EditFields("BoxCollider");
    if (ColliderHandleMode && gHandleCollider == this)
    {
        const InputHandler& input = **InputHandler::GetInstance();
        const Vec2 mouse = input.GetMouseWorldPosition();
        const bool inViewport = input.IsMouseInViewport();
        const bool leftDown = input.mMouseCurrent[0];
        // Pick comes first: on the frame a corner is grabbed, Drag then sees a mouse movement of
        // zero.
        mHandles.Pick(mouse, inViewport, leftDown, ImGui::GetIO().WantCaptureMouse);
        mHandles.Drag(mouse, inViewport, leftDown);
    }
    return changed;
}

void BoxCollider::CopyFrom(IComp* other)
{
    // A null pointer or another component type fails the cast, and nothing is copied.
    auto* source = dynamic_cast<BoxCollider*>(other);
    if (source == nullptr)
        return;
    IComp::CopyFrom(source);
    CopyPropertiesFrom(*source);
}
