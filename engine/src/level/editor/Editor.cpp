#include "level/editor/Editor.h"

#include "GameClass.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "graphics/RenderManager.h"
#include "graphics/ScreenPass.h"
#include "graphics/particles/ParticleManager.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "serializer/Serializer.h"

#include <SDL.h>

namespace
{
// Hook points for parts of the editor and the systems it draws with; each names the step it stands for.
void ChooseLevelName() {} // an empty CurrentLevelName takes entry 7 of the scanned level names
void RunEditor() {}       // the editor's tools, selection, gizmos and autosave
void DrawEditorView()
{
    RenderManager& render = **RenderManager::GetInstance();
    render.DrawEditor();
    (*ParticleManager::GetInstance())->Draw();
    render.FlushDebugLines(nullptr);
}
void DrawEditorWindows() {} // the editor's ImGui windows, wireframe switch, DebugDraw of the selection
} // namespace

void Editor::Load()
{
    TimeManager& time = **TimeManager::GetInstance();
    time.mTargetFps = 60.0;
    time.mbLimitFrames = true;
    time.mDeltaTime = 0.1;
    // Streaming during the load appended the cell objects; the editor's list is the inline ones.
    SetEditorObjects((*Serializer::GetInstance())->LoadLevel(CurrentLevelName, mSpaceList));
}

void Editor::Initialize()
{
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = true;
    (*GameStateManager::GetInstance())->mbMenuMode = false;
    ChooseLevelName();
    mSpaceList = new SpaceList();
    game.mSpaces = mSpaceList;
}

void Editor::Update()
{
    TimeManager& time = **TimeManager::GetInstance();
    time.mFrameStart = time.GetTime();
    RunEditor();
}

void Editor::Render()
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    ScreenPass::ApplyWindowViewport(window);
    ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPass::ApplyLetterbox(window);
    DrawEditorView();
    ScreenPass::ApplyWindowViewport(window);
    DrawEditorWindows();
    SDL_GL_SwapWindow(window.mHandle);
    (*TimeManager::GetInstance())->LimitFrame();
}

void Editor::Free()
{
    (*LogicManager::GetInstance())->Shutdown();
}

void Editor::Unload()
{
    GameClass& game = **GameClass::GetInstance();
    const bool current = game.mSpaces == mSpaceList;
    delete mSpaceList;
    mSpaceList = nullptr;
    // The listed objects went with their spaces.
    EditorObjects.clear();
    if (current)
        game.mSpaces = nullptr;
}
