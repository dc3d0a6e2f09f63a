#pragma once

#include "math/Color.h"
#include "math/Vec2.h"

// The debug shapes that colliders, contacts and rays queue, in world coordinates. They go through these
// few calls so the physics code has one place that meets the render manager's debug queue.
namespace PhysicsDebugDraw
{
// Whether queued shapes are ever drawn (in the editor, or with DEBUG_LINES); hot loops skip queuing when not.
bool IsShown();
void Line(const Vec2& from, const Vec2& to, const Color& color);
void Rect(const Vec2& centre, const Vec2& size, const Color& color);
void RotatedRect(const Vec2& centre, float angle, float width, float height, const Color& color);
void Circle(const Vec2& centre, float diameter, int segments, const Color& color);
} // namespace PhysicsDebugDraw
