/*
 * Reads and writes a Vec2 as the JSON keys "x" and "y", and holds what needs full library headers,
 * so that Vec2.h gets by with forward declarations.
 */
#include "Vec2.h"

#include "serializer/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

void Vec2::FromJson(const nlohmann::json& json)
{
    x = ReadFloat(json, "x");
    y = ReadFloat(json, "y");
}

void Vec2::ToJson(nlohmann::json& json) const
{
    json["x"] = static_cast<double>(x);
    json["y"] = static_cast<double>(y);
}

float Vec2::Length() const
{
    return std::sqrt(x * x + y * y);
}

std::ostream& operator<<(std::ostream& out, const Vec2& v)
{
    return out << "{" << v.x << ", " << v.y << "}";
}
