/*
 * Checks the distance and the crossing point that the ray and box test computes, using plain
 * values and no world. A table covers turned, flat, touching and missed boxes, and a last test
 * feeds a circle through the conversion to an oriented box.
 */
#include "physics/Ray.h"
#include "physics/CollisionShape.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;
// Distance returned for a miss; the caller's point is then left unwritten.
constexpr float kNone = FLT_MAX;

TEST(Ray, DefaultsToALongRayAlongX)
{
    const Ray ray;
    EXPECT_EQ(ray.mOrigin, Vec2(0, 0));
    EXPECT_EQ(ray.mDirection, Vec2(1, 0));
    EXPECT_EQ(ray.mLength, 2000.0f);
}

TEST(RayVsOrientedBox, NearestCrossingOfTheOutline)
{
    struct Case
    {
        const char* name;
        Vec2 origin;
        Vec2 direction;
        OrientedBox box;
        // Distance along the unit direction. In the diagonal case the bottom edge y = 70 is met at
        // 70 / 0.8 = 87.5, where x = 87.5 * 0.6 = 52.5 lies within 50 to 70.
        float t;
        Vec2 point;
    };
    const Case cases[] = {
        {"unturned", {0, 0}, {1, 0}, {{100, 0}, {20, 20}, 0}, 90, {90, 0}},
        {"turned",
         {0, 0},
         {1, 0},
         {{100, 0}, {20, 20}, kEighthTurn},
         100 - 10 * std::sqrt(2.0f),
         {85.858f, 0}},
        {"behind the origin", {0, 0}, {1, 0}, {{-100, 0}, {20, 20}, 0}, kNone, {}},
        {"origin inside leaves at the far side", {0, 0}, {1, 0}, {{0, 0}, {20, 20}, 0}, 10, {10, 0}},
        {"diagonal", {0, 0}, {0.6f, 0.8f}, {{60, 80}, {20, 20}, 0}, 87.5f, {52.5f, 70}},
        {"beyond the ray's length", {0, 0}, {1, 0}, {{3000, 0}, {20, 20}, 0}, 2990, {2990, 0}},
        // The top edge lies on the ray's line: it is skipped and the near edge is crossed at its corner.
        {"along an edge", {0, 10}, {1, 0}, {{100, 0}, {20, 20}, 0}, 90, {90, 10}},
        {"parallel and beside", {0, 30}, {1, 0}, {{100, 0}, {20, 20}, 0}, kNone, {}},
        // A box of no width has two degenerate edges and is crossed on its segment.
        {"flat box", {0, 0}, {1, 0}, {{100, 0}, {0, 20}, 0}, 100, {100, 0}},
        {"point box", {0, 0}, {1, 0}, {{100, 0}, {0, 0}, 0}, kNone, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A value no case expects, so a write on a miss shows up.
        const Vec2 untouched{-7, -7};
        Vec2 point = untouched;
        const float t = RayVsOrientedBox(c.origin, c.direction, c.box, &point);
        // Edges of zero length or parallel to the ray must not turn the result into NaN.
        ASSERT_FALSE(std::isnan(t));
        if (c.t == kNone)
        {
            EXPECT_EQ(t, kNone);
            EXPECT_EQ(point, untouched);
            continue;
        }
        EXPECT_NEAR(t, c.t, 1e-3f);
        EXPECT_NEAR(point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(point.y, c.point.y, 1e-3f);
        // The point is optional, and leaving it out must not alter the distance.
        EXPECT_EQ(RayVsOrientedBox(c.origin, c.direction, c.box), t);
    }
}

TEST(OrientedBox, TakesEveryShapeAsItsTurnedRectangle)
{
    // A true circle of this size would be met at 90; the turned square's corner is met at 85.858.
    const ColliderShape circle{CollisionShape::CIRCLE, {100, 0}, {20, 20}, kEighthTurn};
    const OrientedBox box(circle);
    EXPECT_EQ(box.mCentre, circle.mCentre);
    EXPECT_EQ(box.mSize, circle.mSize);
    EXPECT_EQ(box.mRotation, kEighthTurn);
    EXPECT_NEAR(RayVsOrientedBox({0, 0}, {1, 0}, box), 100 - 10 * std::sqrt(2.0f), 1e-3f);
}

} // namespace
