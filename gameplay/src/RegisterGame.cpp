/*
 * Installs the hooks first, then adds both levels whatever the configuration; EDITOR decides only
 * which one starts and whether CurrentLevelName is set.
 */
#include "RegisterGame.h"

#include "ComponentList.h"
#include "Config.h"
#include "InstallGameHooks.h"
#include "level/EngineDemoLevel.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"

int RegisterGame(GameStateManager& states)
{
    InstallComponentList();
    InstallGameHooks();
    states.AddLevel(LEVEL_EDITOR, new Editor());
    states.AddLevel(LEVEL_GAME, new EngineDemoLevel());
    if (!EDITOR)
        return LEVEL_GAME;
    CurrentLevelName = STARTING_LEVEL;
    return LEVEL_EDITOR;
}
