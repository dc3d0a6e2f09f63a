#pragma once

#include "Vec3.h"

// Row-major 4 x 4 matrix (index = row * 4 + column); uploaded to GL with transpose set.
struct Mat4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return Mat4{}; }
    static Mat4 Translation(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    static Mat4 RotationZ(float angle);
    Mat4 operator*(const Mat4& other) const;
};
