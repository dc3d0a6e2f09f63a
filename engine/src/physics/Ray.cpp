#include "Ray.h"

#include "physics/PhysicsDebugDraw.h"

#include <cfloat>
#include <cmath>

float RayVsOrientedBox(const Vec2& origin, const Vec2& direction, const OrientedBox& box, Vec2* point)
{
    const float c = std::cos(box.mRotation);
    const float s = std::sin(box.mRotation);
    const Vec2 u = Vec2{c, s} * (box.mSize.x * 0.5f);
    const Vec2 v = Vec2{-s, c} * (box.mSize.y * 0.5f);
    const Vec2 corners[4] = {box.mCentre + u + v, box.mCentre - u + v, box.mCentre - u - v,
                             box.mCentre + u - v};

    float best = FLT_MAX;
    for (int i = 0; i < 4; ++i)
    {
        const Vec2& p = corners[i];
        const Vec2& q = corners[(i + 1) % 4];
        // The edge's normal need not be unit: its length cancels in t. A degenerate edge gives a zero normal
        // and is skipped like one parallel to the ray.
        const Vec2 m{p.y - q.y, q.x - p.x};
        const float along = m.Dot(direction);
        if (along == 0.0f)
            continue;
        const float t = (m.Dot(p) - m.Dot(origin)) / along;
        if (!(t > 0.0f && t < best))
            continue;
        const Vec2 x = origin + direction * t;
        if ((p - x).Dot(q - x) <= 0.0f)
            best = t;
    }
    if (best != FLT_MAX && point != nullptr)
        *point = origin + direction * best;
    return best;
}

void Ray::DebugDraw() const
{
    PhysicsDebugDraw::Line(mOrigin, mOrigin + mDirection * mLength, {1.0f, 0.0f, 1.0f, 1.0f});
}
