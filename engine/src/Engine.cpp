#include "Engine.h"

#include "Config.h"
#include "EventHub.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "GameNames.h"
#include "InputHandler.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "audio/AudioManager.h"
#include "graphics/Camera.h"
#include "graphics/GLLoader.h"
#include "graphics/RenderManager.h"
#include "graphics/ScreenPass.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "graphics/text/TextManager.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/os/SwapInterval.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/ThreadPool.h"
#include "statemachine/StateManager.h"

#include <SDL.h>
#include <iostream>

namespace
{
void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Hook points: each stands for the step its comment names, for a system that is not in the engine yet.

// Grid cells that came into view: read at once, or, in the frame loop, on the streaming worker.
void UpdateSpacePartitioning(CellReading reading = CellReading::Now)
{
    (*SpacePartitioning::GetInstance())->Update(reading);
}

void InitializeSpaceObjects()
{
    if (SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        spaces->InitializeObjects();
}

void ClearCameraMap()
{
    (*SpacePartitioning::GetInstance())->ClearCameras();
}

void DeleteSpaces()
{
    if (SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        spaces->DeleteSpaces();
}

void DeleteDestroyedObjects()
{
    if (SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        for (Space* space : spaces->mSpaces)
            space->DeleteDestroyedObjects();
}

void EndLoading()
{
    (*GameClass::GetInstance())->mbLoading = false;
    DEBUG_LINES = false;
    if (!EDITOR)
        (*GameStateManager::GetInstance())->RequestLevel(STARTING_LEVEL);
}

void LoadingPhase()
{
    MultithreadedLoader& loader = **MultithreadedLoader::GetInstance();
    // Without FAST_LOAD every texture was loaded before the first frame, so loading is over at once.
    if (!FAST_LOAD || loader.Update())
    {
        EndLoading();
        return;
    }
    DEBUG_LINES = true;
    RenderManager& render = **RenderManager::GetInstance();
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const float fraction = loader.Fraction();
    render.DrawCircle({1700.0f, -900.0f}, 120.0f, 30, red, fraction);
    render.DrawCircle({1700.0f, -900.0f}, 100.0f, 30, red, fraction);
}

// Sound is optional: a machine without a sound device still plays, silently. The sound system opens SDL's
// audio itself and says once why it could not.
void SetUpAudio()
{
    AudioManager& audio = **AudioManager::GetInstance();
    audio.SetUp();
    audio.StartEmitters();
}

bool InitSdl()
{
    const Uint32 required = SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO;
    if (SDL_Init(required) != 0)
    {
        std::cerr << "Could not initialise SDL: " << SDL_GetError() << std::endl;
        return false;
    }
    return true;
}
} // namespace

namespace Engine
{
bool Init(Window& window)
{
    if (!InitSdl())
        return false;

    // On X11 the window's visual is chosen when it is created, so the context attributes come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window.mbFullScreen = FULL_SCREEN;
    int width = 1600;
    int height = 900;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (FULL_SCREEN)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0)
        {
            width = mode.w;
            height = mode.h;
        }
        flags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_OPENGL;
    }
    window.mHandle =
        SDL_CreateWindow("Tarkel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window.mHandle == nullptr)
    {
        std::cerr << "Could not create the window: " << SDL_GetError() << std::endl;
        return false;
    }
    window.SetSize(width, height);

    window.mContext = SDL_GL_CreateContext(window.mHandle);
    if (window.mContext == nullptr)
    {
        std::cerr << "Could not create the OpenGL context: " << SDL_GetError() << std::endl;
        return false;
    }
    SetSwapInterval(0);
    std::string error;
    if (!LoadOpenGL(error))
    {
        std::cerr << "Could not initialise GLEW: " << error << std::endl;
        return false;
    }
    if (VSYNC)
        SetVSync(true);
    // Until the loading screen's first frame the window shows the black of its camera and bars, never
    // whatever the window held (both buffers, whichever the next swap shows).
    for (int i = 0; i < 2; ++i)
    {
        ScreenPass::ApplyWindowViewport(window);
        ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
        SDL_GL_SwapWindow(window.mHandle);
    }

    (*RenderManager::GetInstance())->Initialize();
    (*PhysicsSystem::GetInstance())->Initialize();
    (*CollisionSystem::GetInstance())->Initialize();
    SetUpAudio();
    (*Factory::GetInstance())->RegisterAllComponents();
    (*StateManager::GetInstance())->Initialize();
    Call(Hooks().mMenuInitialize);
    (*ParticleManager::GetInstance())->Initialize();
    (*TextManager::GetInstance())->Initialize();
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    resources.SetLoadingScreenFrame(Engine::LoadingScreenFrame);
    resources.LoadAll();
    return true;
}

void LoadingScreenFrame(const std::string& levelName)
{
    // The editor opens the level the configuration names once its one loading frame is drawn; the game
    // shows the loading screen until loading ends.
    const std::string startLevel = CurrentLevelName;
    CurrentLevelName = levelName;
    GameStateManager& states = **GameStateManager::GetInstance();
    if (states.mCurrent == LEVEL_QUIT)
        return;
    if (Level* level = states.FindLevel(states.mCurrent))
        states.mCurrentLevel = level;
    Level* level = states.mCurrentLevel;
    if (level == nullptr)
        return;
    level->Initialize();
    (*InputHandler::GetInstance())->Reset();
    level->Load();
    InitializeSpaceObjects();
    UpdateSpacePartitioning();
    // The visible sets, as a frame of the loop gathers them: without them the cameras draw nothing.
    if (!(*GameClass::GetInstance())->mbEditorMode)
        (*RenderManager::GetInstance())->Update();
    level->Update();
    level->Render();
    // The frame loop starts the level afresh; this pass ends as any level does, so nothing of it is lost.
    level->Free();
    EventHub::Get().Clear();
    level->Unload();
    if (EDITOR && states.mCurrent == LEVEL_EDITOR)
        CurrentLevelName = startLevel;
}

void BeginLevel()
{
    GameStateManager& states = **GameStateManager::GetInstance();
    if (Level* level = states.FindLevel(states.mCurrent))
        states.mCurrentLevel = level;
    // Whatever blocked events belonged to the level that ended.
    (*GameClass::GetInstance())->mbEventsBlocked = false;
    if (states.mCurrentLevel == nullptr)
        return;
    states.mCurrentLevel->Initialize();
    (*InputHandler::GetInstance())->Reset();
    states.mCurrentLevel->Load();
    InitializeSpaceObjects();
    Call(Hooks().mCameraLogicInitialize);
}

void RunFrame()
{
    GameStateManager& states = **GameStateManager::GetInstance();
    GameClass& game = **GameClass::GetInstance();
    TimeManager& time = **TimeManager::GetInstance();
    Level* level = states.mCurrentLevel;

    if (game.mbLoading)
        LoadingPhase();

    time.mFrameStart = time.GetTime();

    (*InputHandler::GetInstance())->Update();
    UpdateSpacePartitioning(CellReading::Streamed);
    if (game.mbEventsBlocked)
        states.PollQuit();
    else
        states.PollEvents();

    if (!game.mbPaused)
    {
        if (!game.mbEditorMode)
        {
            if (CurrentLevelName == GameNames::kWorldLevel)
                Call(Hooks().mCameraLogicUpdate);
            if (!states.mbMenuMode)
            {
                (*PhysicsSystem::GetInstance())->Update();
                (*CollisionSystem::GetInstance())->Update();
                (*StateManager::GetInstance())->Update();
            }
            else
                Call(Hooks().mMenuUpdate);
            (*LogicManager::GetInstance())->Update();
            (*RenderManager::GetInstance())->Update();
        }
        (*AudioManager::GetInstance())->Update();
        if (!states.mbMenuMode)
        {
            (*RenderManager::GetInstance())->UpdateRenderables();
            (*ParticleManager::GetInstance())->UpdateAll(time.mDeltaTime);
        }
        if (level != nullptr)
        {
            level->Update();
            if (states.mNext != LEVEL_QUIT)
                level->Render();
        }
        if (game.mbResetRequested && level != nullptr)
        {
            game.mbResetRequested = false;
            level->Free();
            ClearCameraMap();
            game.mbRegionsFromTemp = true;
            DeleteSpaces();
            (*InputHandler::GetInstance())->Reset();
            level->Load();
            InitializeSpaceObjects();
            if (CurrentLevelName == GameNames::kWorldLevel)
                Call(Hooks().mCameraLogicInitialize);
        }
    }

    DeleteDestroyedObjects();
    time.LimitFrame();
    Call(Hooks().mMenuEndFrame);
}

void EndLevel()
{
    GameStateManager& states = **GameStateManager::GetInstance();
    if (states.mCurrentLevel != nullptr)
    {
        states.mCurrentLevel->Free();
        EventHub::Get().Clear();
        states.mCurrentLevel->Unload();
    }
    if (states.mNext == LEVEL_BY_NAME)
        states.mNext = LEVEL_GAME;
    states.mCurrent = states.mNext;
}

void MainLoop()
{
    GameStateManager& states = **GameStateManager::GetInstance();
    while (states.mbRunning && states.mCurrent != LEVEL_QUIT)
    {
        BeginLevel();
        while (states.mCurrent == states.mNext)
            RunFrame();
        EndLevel();
    }
}

void Shutdown(Window* window, GameStateManager* states)
{
    if (states != nullptr)
    {
        for (Level* level : states->mLevels)
            delete level;
        states->mLevels.clear();
        states->mLevelIds.clear();
        states->mCurrentLevel = nullptr;
        if (*GameStateManager::GetInstance() == states)
            DestroySingleton<GameStateManager>();
        else
            delete states;
    }
    (*ParticleManager::GetInstance())->Teardown();
    Call(Hooks().mCameraLogicShutdown);
    (*PhysicsSystem::GetInstance())->Shutdown();
    (*RenderManager::GetInstance())->DeletePrograms();
    (*CollisionSystem::GetInstance())->ClearLists();
    DestroySingleton<InputHandler>();
    DestroySingleton<PhysicsSystem>();
    DestroySingleton<CollisionSystem>();
    DestroySingleton<Factory>();
    // Quitting while textures still decode: the workers stop before the handles they fill go away.
    ThreadPool::Destroy();
    (*ActualResourceManager::GetInstance())->UnloadAll();
    DestroySingleton<ActualResourceManager>();
    DestroySingleton<ParticleManager>();
    DestroySingleton<StateManager>();
    DestroySingleton<TimeManager>();
    DestroySingleton<Camera>();
    // Made here when no skeleton used it, so the loaded table is written back in any case; deleting saves.
    DestroySingleton<SpineDataSaver>();
    DestroySingleton<TextManager>();
    AudioManager& audio = **AudioManager::GetInstance();
    audio.StopAll();
    audio.ReleaseSystem();
    audio.ReleaseChannels();
    DestroySingleton<AudioManager>();

    // The context goes last, so every GL object above was released while it was still current.
    if (window != nullptr && window->mContext != nullptr)
    {
        SDL_GL_MakeCurrent(window->mHandle, nullptr);
        SDL_GL_DeleteContext(window->mContext);
        window->mContext = nullptr;
    }
}
} // namespace Engine

void SetVSync(bool on)
{
    SetSwapInterval(on ? 1 : 0);
}
