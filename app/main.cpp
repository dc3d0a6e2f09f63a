/*
 * Sets up the game, runs the main loop until it returns, then shuts down and removes the working
 * copy of the levels made at the start.
 */
#include "Config.h"
#include "Engine.h"
#include "GameClass.h"
#include "RegisterGame.h"
#include "level/GameStateManager.h"
#include "platform/os/SingleInstance.h"
#include "serializer/Serializer.h"

#include <SDL.h>

int main(int, char**)
{
    // Lives until main returns, so it also spans the removal of the working copy.
    SingleInstance instance("TarkelGame");
    if (!instance.IsFirst())
        return 0;

    Config::Load();
    Serializer& serializer = **Serializer::GetInstance();
    serializer.CopyLevelsToCurrentGame();

    GameClass& game = **GameClass::GetInstance();
    GameStateManager& states = **GameStateManager::GetInstance();
    states.SetStartLevel(RegisterGame(states));

    if (!Engine::Init(*game.mWindow))
        return 0;

    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        // Joysticks SDL has no controller mapping for are skipped: with one at index 0 and a
        // gamepad at 1, index 1 is opened.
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
