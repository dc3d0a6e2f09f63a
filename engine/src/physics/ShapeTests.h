#pragma once

// Geometric tests between collider shapes. Kernels work on plain centres, sizes and angles; pair tests work
// on two ColliderShapes and are what the collision pass picks through SelectTest. Every test takes an
// optional contact: without one it only answers whether the shapes overlap, and a miss leaves the contact
// as it was.

#include "math/Vec2.h"
#include "physics/CollisionShape.h"
#include "physics/Contact.h"
#include "physics/OrientedBox.h"

// Strictly inside: a point on the border is outside.
bool PointInRotatedRect(const Vec2& point, const Vec2& centre, float width, float height, float angle);

// Kernels. Normals point from the first shape toward the second (from the box in the box kernels).
bool AabbVsAabb(const Vec2& centreA, const Vec2& sizeA, const Vec2& centreB, const Vec2& sizeB,
                Contact* contact);
bool AabbVsCircle(const Vec2& boxCentre, const Vec2& circleCentre, float width, float height, float radius,
                  Contact* contact);
bool ObbVsObb(const OrientedBox& a, const OrientedBox& b, Contact* contact);
bool AabbVsEllipse(const Vec2& boxCentre, const Vec2& ellipseCentre, float width, float height, float rx,
                   float ry, Contact* contact);
// The ellipse centre and the contact are in the box's frame; angle is the box's, since the ellipse's axes
// stay those of the world. frameOrigin is where that frame's origin lies in the world.
// Both box kernels mark the box point nearest the ellipse centre with a small debug circle, in the world.
bool ObbVsEllipse(const Vec2& boxCentre, const Vec2& ellipseCentre, float width, float height, float rx,
                  float ry, float angle, const Vec2& frameOrigin, Contact* contact);
bool EllipseVsEllipse(const Vec2& centreA, const Vec2& centreB, float rxA, float ryA, float rxB, float ryB,
                      Contact* contact);

// Pair tests, normal from a toward b. The mixed ones take their two shapes in either order.
bool TestAabbAabb(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestCircleCircle(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestAabbCircle(const ColliderShape& a, const ColliderShape& b, Contact* contact);
// Also AABB with OBB: the AABB is then turned by its own rotation.
bool TestObbObb(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestCircleObb(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestAabbEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestObbEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestEllipseEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool TestCircleEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact);

using ShapeTest = bool (*)(const ColliderShape& a, const ColliderShape& b, Contact* contact);

// The test for two shape codes, or null when either code is outside 1..4: such a collider is never tested.
ShapeTest SelectTest(int shapeA, int shapeB);
