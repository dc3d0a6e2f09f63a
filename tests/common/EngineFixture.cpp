/*
 * Resets the engine's global state around each test and offers helpers that register fake levels
 * and queue SDL events. Some singletons are destroyed outright, while the GameClass object is kept
 * and its flags are set by hand. The Push helpers only fill the queue; nothing reacts until the
 * code under test polls it.
 */
#include "common/EngineFixture.h"

#include "Config.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "Window.h"
#include "common/GLContext.h"
#include "level/GameStateManager.h"

#include <SDL.h>

void EngineFixture::SetUp()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    GameStateManager** states = GameStateManager::GetInstance();
    // Levels are deleted while the manager still exists, because its mLevels is the list that
    // names them.
    for (Level* level : (*states)->mLevels)
        delete level;
    DestroySingleton<GameStateManager>();
    DestroySingleton<TimeManager>();
    DestroySingleton<InputHandler>();
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = false;
    game.mbEventsBlocked = false;
    game.mbRegionsFromTemp = false;
    game.mbResetRequested = false;
    game.mbLoading = false;
    game.mbPaused = false;
    game.mWindow->SetSize(1600, 900);
    Hooks() = GameHooks();
    CurrentLevelName.clear();
    FAST_LOAD = true;
    EDITOR = false;
    DEBUG_LINES = false;
    STARTING_LEVEL.clear();
}

void EngineFixture::TearDown()
{
    // Fake levels hold a reference to this fixture's mLog, so they must be gone before the fixture
    // is.
    for (Level* level : (*GameStateManager::GetInstance())->mLevels)
        delete level;
    DestroySingleton<GameStateManager>();
    Hooks() = GameHooks();
    GLContext::Release();
    SDL_Quit();
}

FakeLevel& EngineFixture::AddLevel(int id, const std::string& name)
{
    auto* level = new FakeLevel(name, mLog);
    // EXPECT_TRUE records a refused id but lets the test go on, so a reference is returned either
    // way.
    EXPECT_TRUE((*GameStateManager::GetInstance())->AddLevel(id, level));
    return *level;
}

void EngineFixture::PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void EngineFixture::PushWindowEvent(int windowEvent)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(windowEvent);
    SDL_PushEvent(&event);
}

void EngineFixture::PushKey(int keycode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keycode;
    SDL_PushEvent(&event);
}
