#pragma once

#include "math/Vec2.h"

struct ColliderShape;

// A rectangle turned by mRotation (radians, counter-clockwise) about its centre. Rays see every collider
// as one: a circle as its bounding square, an AABB turned by its owner's rotation.
struct OrientedBox
{
    Vec2 mCentre;
    Vec2 mSize;
    float mRotation = 0.0f;

    OrientedBox() = default;
    OrientedBox(const Vec2& centre, const Vec2& size, float rotation)
        : mCentre(centre), mSize(size), mRotation(rotation)
    {
    }
    explicit OrientedBox(const ColliderShape& shape);
};
