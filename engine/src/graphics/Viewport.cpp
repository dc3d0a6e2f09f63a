/*
 * Reads and writes a rectangle stored by its centre, and turns it into the corner-based integer
 * rectangle GL takes.
 */
#include "graphics/Viewport.h"

#include "serializer/JsonRead.h"

#include <GL/glew.h>
#include <nlohmann/json.hpp>

void Viewport::FromJson(const nlohmann::json& json)
{
    mPos.FromJson(Member(json, "mPos"));
    mDimensions.FromJson(Member(json, "mDimensions"));
}

void Viewport::ToJson(nlohmann::json& json) const
{
    mPos.ToJson(json["mPos"]);
    mDimensions.ToJson(json["mDimensions"]);
}

Viewport::Pixels Viewport::ToPixels(float windowWidth, float windowHeight) const
{
    // Half the size leads from centre to corner, half the window moves the origin: 400 wide at x 0
    // in an 800 window starts at 0 - 200 + 400 = 200.
    return {static_cast<int>(mPos.x - mDimensions.x * 0.5f + windowWidth * 0.5f),
            static_cast<int>(mPos.y - mDimensions.y * 0.5f + windowHeight * 0.5f),
            static_cast<int>(mDimensions.x), static_cast<int>(mDimensions.y)};
}

void Viewport::Apply(float windowWidth, float windowHeight) const
{
    const Pixels p = ToPixels(windowWidth, windowHeight);
    glEnable(GL_SCISSOR_TEST);
    glViewport(p.x, p.y, p.w, p.h);
    glScissor(p.x, p.y, p.w, p.h);
}
