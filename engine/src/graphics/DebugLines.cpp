// The debug-line queue: lines, circles, arcs and rectangles in world units, drawn over the picture in one
// call when DEBUG_LINES is set or the editor runs.
#include "Config.h"
#include "GameClass.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <numbers>

void RenderManager::AddDebugLine(const Vec2& from, const Vec2& to, const Color& color)
{
    // Lines beyond the cap are dropped until a flush resets the count, which equals the number of
    // queued entries.
    if (mDebugLineCount >= kMaxDebugLines)
        return;
    mDebugLines.push_back({Vertex{{from.x, from.y, 0.0f}, {0.0f, 0.0f}, color},
                           Vertex{{to.x, to.y, 0.0f}, {0.0f, 0.0f}, color}});
    ++mDebugLineCount;
}

void RenderManager::DrawCircle(Vec2 center, float diameter, int segments, Color color, float fraction)
{
    if (segments <= 0)
        return;
    const float r = diameter * 0.5f;
    // The step below is taken from the full segment count, so a fraction cuts the circle short
    // instead of making it coarser: 100 segments at 0.5 give 50 chords, half a circle. Values
    // outside 0..1 are clamped.
    const int n = static_cast<int>(std::min(1.0f, std::max(0.0f, fraction)) * static_cast<float>(segments));
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    auto point = [&](int k)
    {
        // The quarter turn puts point 0 at the top of the circle, at center.y + r; later points
        // move towards positive x first.
        const float t = static_cast<float>(k) * step + std::numbers::pi_v<float> / 2.0f;
        return Vec2{center.x - std::cos(t) * r, center.y + std::sin(t) * r};
    };
    for (int i = 0; i < n; ++i)
        AddDebugLine(point(i), point(i + 1), color);
}

void RenderManager::DrawRect(Vec2 center, Vec2 size, Color color)
{
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    const Vec2 a{center.x - hw, center.y - hh}, b{center.x + hw, center.y - hh};
    const Vec2 c{center.x + hw, center.y + hh}, d{center.x - hw, center.y + hh};
    AddDebugLine(a, b, color);
    AddDebugLine(b, c, color);
    AddDebugLine(c, d, color);
    AddDebugLine(d, a, color);
}

void RenderManager::DrawRotatedRect(Vec2 center, float angle, float width, float height, Color color)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    auto corner = [&](float x, float y) {
        // Turns the offset by the angle in radians before adding the centre: at a quarter turn,
        // corner (hw, hh) lands at (-hh, hw).
        return Vec2{center.x + x * cs - y * sn, center.y + x * sn + y * cs};
    };
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const Vec2 a = corner(-hw, -hh), b = corner(hw, -hh), c = corner(hw, hh), d = corner(-hw, hh);
    AddDebugLine(a, b, color);
    AddDebugLine(b, c, color);
    AddDebugLine(c, d, color);
    AddDebugLine(d, a, color);
}

void RenderManager::FlushDebugLines(const Mat4& view)
{
    if (!DEBUG_LINES && !(*GameClass::GetInstance())->mbEditorMode)
        return;
    // With the depth cleared, nothing drawn earlier can hide the lines.
    glClear(GL_DEPTH_BUFFER_BIT);
    // If the program cannot be used, the lines are skipped but the queue is still emptied below.
    // The count test also guards front(), which needs a non-empty queue.
    if (mDebugLineCount > 0 && UseProgram(mLineProgram))
    {
        CHECK_GL();
        BindModel(&mLineModel);
        mLineProgram->SetMatrix("mtxWorldToView", view);
        // Each entry is two vertices in a row, so the queue is passed as one vertex array: 3 lines
        // give 6 vertices.
        mLineModel.UpdateVertices(&mDebugLines.front().mStart, mDebugLineCount * 2);
        Model::Draw(Model::Primitive::Lines, mDebugLineCount * 2);
        UnbindModel();
        CHECK_GL();
    }
    mDebugLines.clear();
    mDebugLineCount = 0;
}
