#pragma once

#include "Vec2.h"

// Position, scale and angle (radians) of a 2D object.
struct Transform2D
{
    Vec2 mPosition;
    Vec2 mScale{1.0f, 1.0f};
    float mAngle = 0.0f;
};

// Row-major 2D affine transform; the translation sits in elements 2 and 5.
struct Mat3
{
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Mat3& Multiply(Mat3& out, const Mat3& other) const;
    Mat3 operator*(const Mat3& other) const;
    // T * R * S, formed as (T * R) * S.
    static Mat3 FromTransform(const Transform2D& transform);
};
