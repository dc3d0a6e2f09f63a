#include "physics/PhysicsDebugDraw.h"

#include "Config.h"
#include "GameClass.h"
#include "graphics/RenderManager.h"

// The queue is drawn and emptied only when shown, so nothing is queued otherwise: it would only grow.
namespace PhysicsDebugDraw
{
bool IsShown()
{
    return DEBUG_LINES || (*GameClass::GetInstance())->mbEditorMode;
}

void Line(const Vec2& from, const Vec2& to, const Color& color)
{
    if (IsShown())
        (*RenderManager::GetInstance())->AddDebugLine(from, to, color);
}

void Rect(const Vec2& centre, const Vec2& size, const Color& color)
{
    if (IsShown())
        (*RenderManager::GetInstance())->DrawRect(centre, size, color);
}

void RotatedRect(const Vec2& centre, float angle, float width, float height, const Color& color)
{
    if (IsShown())
        (*RenderManager::GetInstance())->DrawRotatedRect(centre, angle, width, height, color);
}

void Circle(const Vec2& centre, float diameter, int segments, const Color& color)
{
    if (IsShown())
        (*RenderManager::GetInstance())->DrawCircle(centre, diameter, segments, color, 1.0f);
}
} // namespace PhysicsDebugDraw
