#pragma once

#include "math/Vec2.h"

// A collider's shape code, as stored in "mCollisionShape". Only 1 to 4 are valid; files may hold anything.
enum class CollisionShape : int
{
    AABB = 1,
    CIRCLE = 2,
    ELLIPSE = 3,
    OBB = 4
};

constexpr bool IsValidShape(int code)
{
    return code >= static_cast<int>(CollisionShape::AABB) && code <= static_cast<int>(CollisionShape::OBB);
}

// What the shape tests need of a collider, without the component: its centre (owner position plus offset),
// its size, its owner's rotation and its shape code. A CIRCLE's radius is mSize.x / 2, an ELLIPSE's radii
// are mSize / 2; the rotation is read by OBB tests, and by an AABB only when it meets an OBB.
struct ColliderShape
{
    CollisionShape mShape = CollisionShape::AABB;
    Vec2 mCentre;
    Vec2 mSize;
    float mRotation = 0.0f;
};
