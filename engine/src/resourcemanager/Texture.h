#pragma once

#include <cstdint>

// A texture that has been given to the GPU.
struct Texture
{
    std::uint32_t mId = 0;
    std::int32_t mHeight = 0;
    std::int32_t mWidth = 0;
    // Every texel's alpha is 1: the texture can be drawn without blending.
    bool mbOpaque = false;
};
