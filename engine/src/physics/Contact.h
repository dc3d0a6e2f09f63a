#pragma once

#include "math/Vec2.h"

// Result of a shape test. The normal is of unit length and points from the first shape toward the second;
// depth is the overlap along it. The response reads only normal and depth; the point is for debug display.
struct Contact
{
    Vec2 mPoint;
    Vec2 mNormal;
    float mDepth = 0.0f;
};
