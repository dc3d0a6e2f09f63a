#pragma once

#include "platform/audio/SoundHandles.h"

#include <string>

// A sound created by the sound system, with the path it was made from.
struct Sound
{
    SoundHandle mSound; // empty for none
    std::string mPath;
};
