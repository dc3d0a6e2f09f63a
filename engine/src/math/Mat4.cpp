/*
 * Builds row-major 4x4 translation, scale and Z-rotation matrices for column vectors and
 * multiplies them; in a product the right-hand transform acts first.
 */
#include "Mat4.h"

#include <cmath>

Mat4 Mat4::Translation(const Vec3& t)
{
    Mat4 out;
    out.m[3] = t.x;
    out.m[7] = t.y;
    out.m[11] = t.z;
    return out;
}

Mat4 Mat4::Scale(const Vec3& s)
{
    Mat4 out;
    for (float& v : out.m)
        v = 0.0f;
    out.m[0] = s.x;
    out.m[5] = s.y;
    out.m[10] = s.z;
    out.m[15] = 1.0f;
    return out;
}

Mat4 Mat4::RotationZ(float angle)
{
    Mat4 out;
    // Cleared so that every element not set below is zero.
    for (float& v : out.m)
        v = 0.0f;
    // A positive angle turns x towards y: a quarter turn takes (1, 0) to (0, 1).
    out.m[0] = std::cos(angle);
    out.m[1] = -std::sin(angle);
    out.m[4] = std::sin(angle);
    out.m[5] = std::cos(angle);
    out.m[10] = 1.0f;
    out.m[15] = 1.0f;
    return out;
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[r * 4 + k] * other.m[k * 4 + c];
            out.m[r * 4 + c] = sum;
        }
    return out;
}
