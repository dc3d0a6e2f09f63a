#pragma once

#include "math/Vec2.h"

// A centre-based rectangle: mPos is its centre, mDimensions its full width and height.
struct Viewport
{
    Vec2 mPos;
    Vec2 mDimensions;
};
