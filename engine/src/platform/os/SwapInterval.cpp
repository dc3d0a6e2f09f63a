/*
 * Forwards the interval to SDL and turns its zero-on-success result into true.
 */
#include "platform/os/SwapInterval.h"

#include <SDL.h>

bool SetSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}
