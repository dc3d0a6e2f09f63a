#pragma once

#include <cstdlib>

// Audio tests run on SDL's dummy driver: no sound device is needed. ctest sets it too; an explicit choice
// in the environment wins.
inline void UseDummyAudioDriver()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}
