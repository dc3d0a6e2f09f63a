/*
 * Fills the engine's hook table with lambdas that fetch the menu or camera singleton on each call,
 * so installing them touches neither system. The editor's name list is different: it is read at
 * once, during installation.
 */
#include "InstallGameHooks.h"

#include "CameraLogic.h"
#include "EditorComponentNames.h"
#include "GameHooks.h"
#include "menulogic/MenuManager.h"

void InstallGameHooks()
{
    GameHooks& hooks = Hooks();
    hooks.mMenuInitialize = [] { (*MenuManager::GetInstance())->Initialize(); };
    hooks.mMenuUpdate = [] { (*MenuManager::GetInstance())->UpdateMenus(); };
    hooks.mMenuEndFrame = [] { (*MenuManager::GetInstance())->EndFrame(); };
    hooks.mCameraLogicInitialize = [] { (*CameraLogic::GetInstance())->Initialize(); };
    hooks.mCameraLogicUpdate = [] { (*CameraLogic::GetInstance())->Update(); };
    hooks.mCameraLogicShutdown = [] { (*CameraLogic::GetInstance())->Shutdown(); };
    hooks.mEditorComponentNames = EditorComponentNames();
}
