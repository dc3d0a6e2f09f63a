#pragma once

#include "math/Color.h"
#include "math/Vec2.h"

#include <nlohmann/json_fwd.hpp>

// The level's render settings that the level file carries: "mMaxHeight" at the root and the
// "Properties"/"RenderManager" object. RenderManager owns this record once it exists; until then the level
// reader and writer pass it through here, so saving a level keeps what loading read.
struct RenderProperties
{
    // The greatest object height; draw depth is (y + sorting y) / (mMaxHeight + 10).
    float mMaxHeight = 0.0f;
    Color mGeneralShadowColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The free camera's position and size ("CameraPosition", "CameraScale").
    Vec2 mCameraPosition;
    Vec2 mCameraScale{1600.0f, 900.0f};

    // A value that is not an object holds none of the keys; an absent shadow colour becomes the level
    // default, absent camera values stay. Wrong types raise the JSON library's type error.
    void PropertiesFromJson(const nlohmann::json& props);
    void PropertiesToJson(nlohmann::json& props) const;
    // Raised to y when y is greater than the absolute value of mMaxHeight.
    void RaiseMaxHeight(float y);

    static RenderProperties& Get();
};
