#pragma once

#include "math/Vec2.h"
#include "physics/OrientedBox.h"

// A ray cast by a sweeping weapon. The direction is expected to be of unit length; owners keep a Ray by
// value and copy new values into it.
struct Ray
{
    Vec2 mOrigin;
    Vec2 mDirection{1.0f, 0.0f};
    float mLength = 2000.0f;

    virtual ~Ray() = default;

    // Queues the ray as a debug line from the origin to its full length.
    void DebugDraw() const;
};

// The ray parameter t > 0 of the nearest crossing of the box's outline, or FLT_MAX when there is none; a ray
// that starts inside leaves through the far side. The ray's length plays no part. On a crossing, point (if
// given) gets origin + direction * t.
float RayVsOrientedBox(const Vec2& origin, const Vec2& direction, const OrientedBox& box,
                       Vec2* point = nullptr);
