/*
 * Multiplies row-major 3x3 matrices and builds a 2D transform from position, angle and scale.
 */
#include "Mat3.h"

#include <cmath>

Mat3& Mat3::Multiply(Mat3& out, const Mat3& other) const
{
    // A local result lets out be one of the two operands.
    Mat3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r * 3 + c] = m[r * 3 + 0] * other.m[0 * 3 + c] + m[r * 3 + 1] * other.m[1 * 3 + c] +
                                  m[r * 3 + 2] * other.m[2 * 3 + c];
    out = result;
    return out;
}

Mat3 Mat3::operator*(const Mat3& other) const
{
    Mat3 out;
    return Multiply(out, other);
}

Mat3 Mat3::FromTransform(const Transform2D& t)
{
    Mat3 translate;
    translate.m[2] = t.mPosition.x;
    translate.m[5] = t.mPosition.y;
    Mat3 rotate;
    const float c = std::cos(t.mAngle);
    const float s = std::sin(t.mAngle);
    rotate.m[0] = c;
    rotate.m[1] = -s;
    rotate.m[3] = s;
    rotate.m[4] = c;
    Mat3 scale;
    scale.m[0] = t.mScale.x;
    scale.m[4] = t.mScale.y;
    // Scale acts first on a column vector: with scale 2, a quarter turn and position (5, 0), (1,
    // 0) ends at (5, 2).
    return (translate * rotate) * scale;
}
