#pragma once

#include "math/Vec2.h"

#include <nlohmann/json_fwd.hpp>

// A centre-based rectangle: mPos relative to the window's centre, mDimensions its width and height. Cameras
// hold it as fractions of the window; Apply takes pixels.
struct Viewport
{
    struct Pixels
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    Vec2 mPos;
    Vec2 mDimensions;

    // {"mPos": Vec2, "mDimensions": Vec2}
    void FromJson(const nlohmann::json& json);
    void ToJson(nlohmann::json& json) const;

    // The GL rectangle for a window of that size, each value truncated toward zero.
    Pixels ToPixels(float windowWidth, float windowHeight) const;
    // Sets the GL viewport and scissor (scissor test on) to ToPixels, so it clips clears and drawing too.
    void Apply(float windowWidth, float windowHeight) const;

    bool operator==(const Viewport& o) const { return mPos == o.mPos && mDimensions == o.mDimensions; }
    bool operator!=(const Viewport& o) const { return !(*this == o); }
};
