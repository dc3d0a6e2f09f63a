/*
 * Holds four float channels that start at zero, alpha included, and compares them exactly, so a
 * NaN channel never equals itself.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

// Colour channels in 0..1 as stored; nothing clamps them.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    void FromJson(const nlohmann::json& json);
    void ToJson(nlohmann::json& json) const;

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};
