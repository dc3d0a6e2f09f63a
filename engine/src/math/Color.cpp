/*
 * Copies the four channels to and from the JSON keys r, g, b and a; widening to double on writing
 * loses nothing.
 */
#include "Color.h"

#include "serializer/JsonRead.h"

#include <nlohmann/json.hpp>

void Color::FromJson(const nlohmann::json& json)
{
    r = ReadFloat(json, "r");
    g = ReadFloat(json, "g");
    b = ReadFloat(json, "b");
    a = ReadFloat(json, "a");
}

void Color::ToJson(nlohmann::json& json) const
{
    json["r"] = static_cast<double>(r);
    json["g"] = static_cast<double>(g);
    json["b"] = static_cast<double>(b);
    json["a"] = static_cast<double>(a);
}
