#pragma once

#include <cstdint>
#include <string>

// A sound created by the sound system, with the path it was made from.
struct Sound
{
    std::uint32_t mSound = 0; // the sound system's handle; 0 for none
    std::string mPath;
};
