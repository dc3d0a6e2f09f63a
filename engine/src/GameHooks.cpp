/*
 * Keeps one shared hook table, built on the first call.
 */
#include "GameHooks.h"

GameHooks& Hooks()
{
    static GameHooks hooks;
    return hooks;
}
