#include "level/EngineDemoLevel.h"

#include "Config.h"
#include "GameClass.h"
#include "InputHandler.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "audio/AudioManager.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/ScreenPass.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include <SDL.h>
#include <cstring>

namespace
{
constexpr int kEditorKeySlot = 'b';

// Hook points for systems that are not in the engine yet; each names the step it stands for.

void ResetMaxHeight()
{
    RenderProperties::Get().mMaxHeight = 0.0f;
}
} // namespace

void EngineDemoLevel::Load()
{
    TimeManager& time = **TimeManager::GetInstance();
    time.mTargetFps = 60.0;
    time.mbLimitFrames = true;
    time.mDeltaTime = 0.1;
    (*Camera::GetInstance())->Initialize();
    ResetMaxHeight();
    (*GameStateManager::GetInstance())->mbMenuMode = CurrentLevelName == "Testing";
    // The game keeps no list of the inline objects; their spaces own them.
    (*Serializer::GetInstance())->LoadLevel(CurrentLevelName, mSpaceList);
    // The free camera starts where the level file left it.
    Camera& camera = **Camera::GetInstance();
    camera.mPosition = RenderProperties::Get().mCameraPosition;
    camera.mSize = RenderProperties::Get().mCameraScale;
    (*PhysicsSystem::GetInstance())->Initialize();
    (*CollisionSystem::GetInstance())->Initialize();
    (*AudioManager::GetInstance())->StartEmitters();
}

void EngineDemoLevel::Initialize()
{
    mSpaceList = new SpaceList();
    GameClass& game = **GameClass::GetInstance();
    game.mSpaces = mSpaceList;
    game.mbEditorMode = false;
}

void EngineDemoLevel::Update()
{
    if (EDITOR && (*InputHandler::GetInstance())->mKeyCurrent[kEditorKeySlot])
        (*GameStateManager::GetInstance())->mNext = LEVEL_EDITOR;
    SDL_Window* handle = (*GameClass::GetInstance())->mWindow->mHandle;
    // SDL copies the title on every set; compare first to keep the frame free of allocation.
    if (handle != nullptr && std::strcmp(SDL_GetWindowTitle(handle), "Tarkel") != 0)
        SDL_SetWindowTitle(handle, "Tarkel");
}

void EngineDemoLevel::Render()
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    (*RenderManager::GetInstance())->PresentGameFrame((*GameClass::GetInstance())->mSpaces);
    SDL_GL_SwapWindow(window.mHandle);
    (*TimeManager::GetInstance())->LimitFrame();
}

void EngineDemoLevel::Free()
{
    (*RenderManager::GetInstance())->ClearRegistrations();
    (*LogicManager::GetInstance())->Shutdown();
    (*AudioManager::GetInstance())->StopAll();
    (*StateManager::GetInstance())->Shutdown();
}

void EngineDemoLevel::Unload()
{
    delete mSpaceList;
    mSpaceList = nullptr;
    (*GameClass::GetInstance())->mSpaces = nullptr;
}
