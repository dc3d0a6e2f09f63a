#pragma once

#include <functional>
#include <string>
#include <vector>

// The game systems that the frame loop drives, reached without the engine including a gameplay header: the
// executable installs these before start-up (component types come through Factory::SetComponentRegistration).
// An empty hook is skipped.
struct GameHooks
{
    // The menus' table of menu functions (Engine::Init).
    std::function<void()> mMenuInitialize;
    // Menu mode: the menu boxes, the cursor and the title logic, unless a menu already took this frame's
    // input.
    std::function<void()> mMenuUpdate;
    // End of every frame: forget that a menu took the input.
    std::function<void()> mMenuEndFrame;
    // The camera director: at each level start and reset, per frame in "LevelWithSpaces", at shutdown.
    std::function<void()> mCameraLogicInitialize;
    std::function<void()> mCameraLogicUpdate;
    std::function<void()> mCameraLogicShutdown;
    // The component type names the editor's "AddComponent" lists offer, in their order.
    std::vector<std::string> mEditorComponentNames;
};

GameHooks& Hooks();
