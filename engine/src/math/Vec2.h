/*
 * Two floats with component-wise arithmetic, used for positions, sizes, offsets and velocities
 * alike. The operators return new values, and only the compound assignments and FromJson change
 * the object.
 */
#pragma once

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>

// A point or extent in world units (y grows upward).
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    void FromJson(const nlohmann::json& json);
    void ToJson(nlohmann::json& json) const;

    // Compares exactly, with no tolerance: 0.1f + 0.2f need not equal a stored 0.3f, and a vector
    // holding NaN differs even from itself.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return x != o.x || y != o.y; }
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not checked for: dividing by it gives infinities, or NaN for a zero component.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    float Dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Enough for comparing distances, without the square root that Length takes.
    float LengthSq() const { return x * x + y * y; }
    float Length() const;
};

inline Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}

// "{x, y}" with the stream's default float formatting.
std::ostream& operator<<(std::ostream& out, const Vec2& v);
