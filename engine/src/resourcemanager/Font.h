#pragma once

#include <cstdint>
#include <map>

// One rendered character of a font, in pixels at the font's load size.
struct Glyph
{
    std::uint32_t mTextureId = 0;
    float mSizeX = 0.0f;       // bitmap width
    float mSizeY = 0.0f;       // bitmap rows
    float mBearingX = 0.0f;    // left bearing
    float mBearingY = 0.0f;    // top bearing
    std::int32_t mAdvance = 0; // horizontal advance in 1/64 pixel
};

// The glyphs of a font by character code.
using Font = std::map<char, Glyph>;
