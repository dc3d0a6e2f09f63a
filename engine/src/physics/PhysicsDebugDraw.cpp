#include "physics/PhysicsDebugDraw.h"

#include "Config.h"
#include "GameClass.h"

// No debug queue exists in the engine yet: the shapes are dropped.
namespace PhysicsDebugDraw
{
bool IsShown()
{
    return DEBUG_LINES || (*GameClass::GetInstance())->mbEditorMode;
}

void Line(const Vec2&, const Vec2&, const Color&) {}
void Rect(const Vec2&, const Vec2&, const Color&) {}
void RotatedRect(const Vec2&, float, float, float, const Color&) {}
void Circle(const Vec2&, float, int, const Color&) {}
} // namespace PhysicsDebugDraw
