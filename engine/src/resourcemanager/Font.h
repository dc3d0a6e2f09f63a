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

// The glyphs of a font by Unicode code point: ASCII and the Latin-1 letters (the accents and the ñ of
// the Spanish and Basque dialogue lines).
using Font = std::map<char32_t, Glyph>;

// The code points a font is loaded with: 0 to 127, then 160 to 255.
inline constexpr char32_t kFontAsciiEnd = 128;
inline constexpr char32_t kFontLatinFirst = 160;
inline constexpr char32_t kFontLatinEnd = 256;
inline constexpr int kFontCodeCount = static_cast<int>(kFontAsciiEnd + (kFontLatinEnd - kFontLatinFirst));
