#include "ComponentList.h"
#include "Config.h"
#include "Engine.h"
#include "GameClass.h"
#include "InstallGameHooks.h"
#include "level/EngineDemoLevel.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"
#include "platform/os/SingleInstance.h"
#include "serializer/Serializer.h"

#include <SDL.h>

int main(int, char**)
{
    SingleInstance instance("TarkelGame");
    if (!instance.IsFirst())
        return 0;

    Config::Load();
    Serializer& serializer = **Serializer::GetInstance();
    serializer.CopyLevelsToCurrentGame();

    GameClass& game = **GameClass::GetInstance();
    InstallComponentList();
    InstallGameHooks();

    GameStateManager& states = **GameStateManager::GetInstance();
    states.AddLevel(LEVEL_EDITOR, new Editor());
    states.AddLevel(LEVEL_GAME, new EngineDemoLevel());
    int start = LEVEL_GAME;
    if (EDITOR)
    {
        start = LEVEL_EDITOR;
        CurrentLevelName = STARTING_LEVEL;
    }
    states.SetStartLevel(start);

    if (!Engine::Init(*game.mWindow))
        return 0;

    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_IsGameController(i))
        {
            SDL_GameControllerOpen(i);
            break;
        }
    }
    if (!EDITOR)
        SDL_ShowCursor(SDL_DISABLE);

    Engine::MainLoop();
    Engine::Shutdown(game.mWindow, &states);
    SDL_Quit();
    serializer.RemoveCurrentGame();
    return 0;
}
