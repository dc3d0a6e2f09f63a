#include "ShapeTests.h"

#include "physics/PhysicsDebugDraw.h"

#include <algorithm>
#include <cmath>

namespace
{

// Where two centres coincide the direction is undefined; any unit normal separates them.
constexpr Vec2 kFallbackNormal{0.0f, 1.0f};

Vec2 Rotate(const Vec2& v, float cosA, float sinA)
{
    return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA};
}

// Not std::clamp: a collider dragged inside out has a negative size, and clamp would be undefined.
float ClampTo(float v, float lo, float hi)
{
    return std::max(lo, std::min(v, hi));
}

// A centre on the box's centre line leaves toward the positive side rather than along a zero normal.
float SideSign(float d)
{
    return d < 0.0f ? -1.0f : 1.0f;
}

float Radius(const ColliderShape& circle)
{
    return circle.mSize.x * 0.5f;
}

// Radius of an axis-aligned ellipse along the unit direction u, 1 / sqrt(sin^2 / ry^2 + cos^2 / rx^2),
// written as rx ry / |(ry cos, rx sin)| so that a flat ellipse gives its extent instead of 0 / 0.
float EllipseRadius(float rx, float ry, const Vec2& u)
{
    const float a = ry * u.x;
    const float b = rx * u.y;
    const float den = std::sqrt(a * a + b * b);
    if (den > 0.0f)
        return rx * ry / den;
    return std::abs(u.x) > std::abs(u.y) ? rx : ry;
}

// A centre inside the box, or on its border, leaves through the nearer side; out is the other shape's
// reach beyond its centre along x and along y.
void ContactFromInside(const Vec2& box, float halfW, float halfH, const Vec2& c, float outX, float outY,
                       Contact& contact)
{
    const float dx = c.x - box.x;
    const float dy = c.y - box.y;
    const float px = halfW - std::abs(dx);
    const float py = halfH - std::abs(dy);
    if (px < py)
    {
        contact.mNormal = {SideSign(dx), 0.0f};
        contact.mDepth = px + outX;
    }
    else
    {
        contact.mNormal = {0.0f, SideSign(dy)};
        contact.mDepth = py + outY;
    }
    contact.mPoint = c;
}

// The first corner of b strictly inside a, in the order (left, top), (left, bottom), (right, bottom),
// (right, top).
bool AabbCornerInside(const Vec2& centreA, const Vec2& sizeA, const Vec2& centreB, const Vec2& sizeB,
                      Vec2& corner)
{
    const float left = centreA.x - sizeA.x * 0.5f;
    const float right = centreA.x + sizeA.x * 0.5f;
    const float bottom = centreA.y - sizeA.y * 0.5f;
    const float top = centreA.y + sizeA.y * 0.5f;
    const float bl = centreB.x - sizeB.x * 0.5f;
    const float br = centreB.x + sizeB.x * 0.5f;
    const float bb = centreB.y - sizeB.y * 0.5f;
    const float bt = centreB.y + sizeB.y * 0.5f;
    const Vec2 corners[4] = {{bl, bt}, {bl, bb}, {br, bb}, {br, bt}};
    for (const Vec2& p : corners)
    {
        if (p.x > left && p.x < right && p.y > bottom && p.y < top)
        {
            corner = p;
            return true;
        }
    }
    return false;
}

struct BoxFrame
{
    Vec2 e1, e2; // unit axes
    Vec2 s1, s2; // half extents along them
};

BoxFrame FrameOf(const OrientedBox& box)
{
    const float c = std::cos(box.mRotation);
    const float s = std::sin(box.mRotation);
    BoxFrame f;
    f.e1 = {c, s};
    f.e2 = {-s, c};
    f.s1 = f.e1 * (box.mSize.x * 0.5f);
    f.s2 = f.e2 * (box.mSize.y * 0.5f);
    return f;
}

// PointInRotatedRect on a's frame, without taking its cosine and sine again for every corner.
bool ObbCornerInside(const OrientedBox& a, const BoxFrame& fa, const OrientedBox& b, const BoxFrame& fb,
                     Vec2& corner)
{
    const Vec2 corners[4] = {b.mCentre + fb.s1 + fb.s2, b.mCentre - fb.s1 + fb.s2, b.mCentre - fb.s1 - fb.s2,
                             b.mCentre + fb.s1 - fb.s2};
    for (const Vec2& p : corners)
    {
        const Vec2 d = p - a.mCentre;
        if (std::abs(d.Dot(fa.e1)) < a.mSize.x * 0.5f && std::abs(d.Dot(fa.e2)) < a.mSize.y * 0.5f)
        {
            corner = p;
            return true;
        }
    }
    return false;
}

// Box against ellipse; the ellipse's radius is looked up along the direction turned by (cosA, sinA), which
// is the box's angle when the box kernel runs in the box's own frame. That frame sits at origin in the world,
// which places the debug mark of the clamped point.
bool BoxVsEllipse(const Vec2& box, const Vec2& e, float width, float height, float rx, float ry, float cosA,
                  float sinA, const Vec2& origin, Contact* contact)
{
    const float halfW = width * 0.5f;
    const float halfH = height * 0.5f;
    const Vec2 q{ClampTo(e.x, box.x - halfW, box.x + halfW), ClampTo(e.y, box.y - halfH, box.y + halfH)};
    const Vec2 d = q - e;
    const float distSq = d.LengthSq();
    const float dist = std::sqrt(distSq);
    const Vec2 dir = dist > 0.0f ? d / dist : Vec2{1.0f, 0.0f};
    const float r = EllipseRadius(rx, ry, Rotate(dir, cosA, sinA));
    if (PhysicsDebugDraw::IsShown())
        PhysicsDebugDraw::Circle(origin + Rotate(q, cosA, sinA), 20.0f, 10, Color{1.0f, 1.0f, 0.0f, 1.0f});
    if (!(r * r > distSq))
        return false;
    if (contact == nullptr)
        return true;
    if (dist > 0.0f)
    {
        contact->mNormal = -dir;
        contact->mDepth = r - dist;
        contact->mPoint = q;
    }
    else
    {
        ContactFromInside(box, halfW, halfH, e, rx, ry, *contact);
    }
    return true;
}

// Brings a world point into the frame of a box centred at centre and turned by angle.
Vec2 ToBoxFrame(const Vec2& p, const Vec2& centre, float cosA, float sinA)
{
    return Rotate(p - centre, cosA, -sinA);
}

void ContactToWorld(Contact& contact, const Vec2& centre, float cosA, float sinA)
{
    contact.mNormal = Rotate(contact.mNormal, cosA, sinA);
    contact.mPoint = Rotate(contact.mPoint, cosA, sinA) + centre;
}

// Pair tests find their two kinds by code; the one whose second kind comes first reports the reversed
// normal, so that it still points from a to b.
bool Flip(bool secondKindFirst, Contact* contact)
{
    if (secondKindFirst && contact != nullptr)
        contact->mNormal = -contact->mNormal;
    return true;
}

} // namespace

bool PointInRotatedRect(const Vec2& point, const Vec2& centre, float width, float height, float angle)
{
    const Vec2 d = point - centre;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float u = d.x * c + d.y * s;
    const float v = -d.x * s + d.y * c;
    return std::abs(u) < width * 0.5f && std::abs(v) < height * 0.5f;
}

bool AabbVsAabb(const Vec2& centreA, const Vec2& sizeA, const Vec2& centreB, const Vec2& sizeB,
                Contact* contact)
{
    const float ox = (sizeA.x + sizeB.x) * 0.5f - std::abs(centreB.x - centreA.x);
    const float oy = (sizeA.y + sizeB.y) * 0.5f - std::abs(centreB.y - centreA.y);
    // Touching rectangles (overlap 0) count as a hit.
    if (ox < 0.0f || oy < 0.0f)
        return false;
    if (contact == nullptr)
        return true;
    if (ox < oy)
    {
        contact->mNormal = {centreA.x > centreB.x ? -1.0f : 1.0f, 0.0f};
        contact->mDepth = ox;
    }
    else
    {
        contact->mNormal = {0.0f, centreA.y > centreB.y ? -1.0f : 1.0f};
        contact->mDepth = oy;
    }
    if (!AabbCornerInside(centreA, sizeA, centreB, sizeB, contact->mPoint) &&
        !AabbCornerInside(centreB, sizeB, centreA, sizeA, contact->mPoint))
        contact->mPoint = {centreA.x - sizeA.x * 0.5f, centreA.y + sizeA.y * 0.5f};
    return true;
}

bool AabbVsCircle(const Vec2& boxCentre, const Vec2& circleCentre, float width, float height, float radius,
                  Contact* contact)
{
    const float halfW = width * 0.5f;
    const float halfH = height * 0.5f;
    const Vec2 q{ClampTo(circleCentre.x, boxCentre.x - halfW, boxCentre.x + halfW),
                 ClampTo(circleCentre.y, boxCentre.y - halfH, boxCentre.y + halfH)};
    const Vec2 d = circleCentre - q;
    const float distSq = d.LengthSq();
    if (!(radius * radius > distSq))
        return false;
    if (contact == nullptr)
        return true;
    const float dist = std::sqrt(distSq);
    if (dist > 0.0f)
    {
        contact->mNormal = d / dist;
        contact->mDepth = radius - dist;
        contact->mPoint = q;
    }
    else
    {
        ContactFromInside(boxCentre, halfW, halfH, circleCentre, radius, radius, *contact);
    }
    return true;
}

bool ObbVsObb(const OrientedBox& a, const OrientedBox& b, Contact* contact)
{
    const BoxFrame fa = FrameOf(a);
    const BoxFrame fb = FrameOf(b);
    const Vec2 ab = b.mCentre - a.mCentre;
    const Vec2 axes[4] = {fa.e1, fa.e2, fb.e1, fb.e2};
    float depth = 0.0f;
    Vec2 normal;
    for (const Vec2& n : axes)
    {
        const float overlap = std::abs(fa.s1.Dot(n)) + std::abs(fa.s2.Dot(n)) + std::abs(fb.s1.Dot(n)) +
                              std::abs(fb.s2.Dot(n)) - std::abs(ab.Dot(n));
        if (!(overlap > 0.0f))
            return false;
        // Ties keep the earlier axis.
        if (depth == 0.0f || overlap < depth)
        {
            depth = overlap;
            normal = ab.Dot(n) < 0.0f ? -n : n;
        }
    }
    if (contact == nullptr)
        return true;
    contact->mNormal = normal;
    contact->mDepth = depth;
    if (!ObbCornerInside(a, fa, b, fb, contact->mPoint) && !ObbCornerInside(b, fb, a, fa, contact->mPoint))
        contact->mPoint = a.mCentre + fa.s1 + fa.s2;
    return true;
}

bool AabbVsEllipse(const Vec2& boxCentre, const Vec2& ellipseCentre, float width, float height, float rx,
                   float ry, Contact* contact)
{
    return BoxVsEllipse(boxCentre, ellipseCentre, width, height, rx, ry, 1.0f, 0.0f, Vec2{}, contact);
}

bool ObbVsEllipse(const Vec2& boxCentre, const Vec2& ellipseCentre, float width, float height, float rx,
                  float ry, float angle, const Vec2& frameOrigin, Contact* contact)
{
    return BoxVsEllipse(boxCentre, ellipseCentre, width, height, rx, ry, std::cos(angle), std::sin(angle),
                        frameOrigin, contact);
}

bool EllipseVsEllipse(const Vec2& centreA, const Vec2& centreB, float rxA, float ryA, float rxB, float ryB,
                      Contact* contact)
{
    const Vec2 d = centreB - centreA;
    const float distSq = d.LengthSq();
    const float dist = std::sqrt(distSq);
    // Along the fallback normal the radii are taken along that normal, so the depth still separates them.
    const Vec2 n = dist > 0.0f ? d / dist : kFallbackNormal;
    const float rA = EllipseRadius(rxA, ryA, n);
    const float rB = EllipseRadius(rxB, ryB, n);
    const float reach = rA + rB;
    if (!(reach * reach > distSq))
        return false;
    if (contact != nullptr)
    {
        contact->mNormal = n;
        contact->mDepth = reach - dist;
        contact->mPoint = centreA + n * rA;
    }
    return true;
}

bool TestAabbAabb(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    return AabbVsAabb(a.mCentre, a.mSize, b.mCentre, b.mSize, contact);
}

bool TestCircleCircle(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const float rA = Radius(a);
    const float rB = Radius(b);
    const Vec2 d = b.mCentre - a.mCentre;
    const float distSq = d.LengthSq();
    const float reach = rA + rB;
    if (!(reach * reach > distSq))
        return false;
    if (contact != nullptr)
    {
        const float dist = std::sqrt(distSq);
        contact->mNormal = dist > 0.0f ? d / dist : kFallbackNormal;
        contact->mDepth = reach - dist;
        contact->mPoint = a.mCentre + contact->mNormal * rA;
    }
    return true;
}

bool TestAabbCircle(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const bool circleFirst = a.mShape == CollisionShape::CIRCLE;
    const ColliderShape& box = circleFirst ? b : a;
    const ColliderShape& circle = circleFirst ? a : b;
    if (!AabbVsCircle(box.mCentre, circle.mCentre, box.mSize.x, box.mSize.y, Radius(circle), contact))
        return false;
    return Flip(circleFirst, contact);
}

bool TestObbObb(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    return ObbVsObb(OrientedBox(a), OrientedBox(b), contact);
}

bool TestCircleObb(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const bool circleFirst = a.mShape == CollisionShape::CIRCLE;
    const ColliderShape& box = circleFirst ? b : a;
    const ColliderShape& circle = circleFirst ? a : b;
    const float c = std::cos(box.mRotation);
    const float s = std::sin(box.mRotation);
    if (!AabbVsCircle({}, ToBoxFrame(circle.mCentre, box.mCentre, c, s), box.mSize.x, box.mSize.y,
                      Radius(circle), contact))
        return false;
    if (contact != nullptr)
        ContactToWorld(*contact, box.mCentre, c, s);
    return Flip(circleFirst, contact);
}

bool TestAabbEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const bool ellipseFirst = a.mShape == CollisionShape::ELLIPSE;
    const ColliderShape& box = ellipseFirst ? b : a;
    const ColliderShape& ellipse = ellipseFirst ? a : b;
    if (!AabbVsEllipse(box.mCentre, ellipse.mCentre, box.mSize.x, box.mSize.y, ellipse.mSize.x * 0.5f,
                       ellipse.mSize.y * 0.5f, contact))
        return false;
    return Flip(ellipseFirst, contact);
}

bool TestObbEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const bool ellipseFirst = a.mShape == CollisionShape::ELLIPSE;
    const ColliderShape& box = ellipseFirst ? b : a;
    const ColliderShape& ellipse = ellipseFirst ? a : b;
    const float c = std::cos(box.mRotation);
    const float s = std::sin(box.mRotation);
    if (!ObbVsEllipse({}, ToBoxFrame(ellipse.mCentre, box.mCentre, c, s), box.mSize.x, box.mSize.y,
                      ellipse.mSize.x * 0.5f, ellipse.mSize.y * 0.5f, box.mRotation, box.mCentre, contact))
        return false;
    if (contact != nullptr)
        ContactToWorld(*contact, box.mCentre, c, s);
    return Flip(ellipseFirst, contact);
}

bool TestEllipseEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    return EllipseVsEllipse(a.mCentre, b.mCentre, a.mSize.x * 0.5f, a.mSize.y * 0.5f, b.mSize.x * 0.5f,
                            b.mSize.y * 0.5f, contact);
}

bool TestCircleEllipse(const ColliderShape& a, const ColliderShape& b, Contact* contact)
{
    const bool circleFirst = a.mShape == CollisionShape::CIRCLE;
    const ColliderShape& circle = circleFirst ? a : b;
    const ColliderShape& ellipse = circleFirst ? b : a;
    const float radius = Radius(circle);
    // Worked from a to b directly, so that coincident centres give the fallback normal in either order;
    // the ellipse's radius is the same along a direction and its opposite.
    const Vec2 d = b.mCentre - a.mCentre;
    const float distSq = d.LengthSq();
    const float dist = std::sqrt(distSq);
    const Vec2 n = dist > 0.0f ? d / dist : kFallbackNormal;
    const float reach = radius + EllipseRadius(ellipse.mSize.x * 0.5f, ellipse.mSize.y * 0.5f, n);
    if (!(reach * reach > distSq))
        return false;
    if (contact != nullptr)
    {
        contact->mNormal = n;
        contact->mDepth = reach - dist;
        // The circle's surface point toward the ellipse.
        contact->mPoint = circle.mCentre + (circleFirst ? n : -n) * radius;
    }
    return true;
}

ShapeTest SelectTest(int shapeA, int shapeB)
{
    if (!IsValidShape(shapeA) || !IsValidShape(shapeB))
        return nullptr;
    constexpr int ellipse = static_cast<int>(CollisionShape::ELLIPSE);
    if (shapeA != ellipse && shapeB != ellipse)
    {
        // Indexed by A | B; with ELLIPSE set aside, valid codes give 1 to 6.
        static constexpr ShapeTest table[7] = {
            nullptr, TestAabbAabb, TestCircleCircle, TestAabbCircle, TestObbObb, TestObbObb, TestCircleObb,
        };
        return table[shapeA | shapeB];
    }
    const auto either = [&](CollisionShape s)
    { return shapeA == static_cast<int>(s) || shapeB == static_cast<int>(s); };
    if (either(CollisionShape::AABB))
        return TestAabbEllipse;
    if (either(CollisionShape::CIRCLE))
        return TestCircleEllipse;
    if (either(CollisionShape::OBB))
        return TestObbEllipse;
    return TestEllipseEllipse;
}
