// The editor's game state: its Level slots, the shortcuts, zoom and pan, Play, level switching, saving and
// the autosave, and the scans of level and archetype names. The viewport tools are in EditorViewport.cpp,
// undo and redo in EditorUndo.cpp.
#include "level/editor/Editor.h"

#include "EditorFlags.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "GameObject.h"
#include "IComp.h"
#include "InputHandler.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/FloorGrid.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/ScreenPass.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/text/TextManager.h"
#include "level/GameStateManager.h"
#include "level/editor/DrawOrder.h"
#include "level/editor/EditorGui.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/OnEditArchetype.h"
#include "level/editor/OnGui.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "math/Mat4.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <imgui.h>
#include <iostream>

namespace
{
constexpr int kSlotLeftCtrl = 224;
constexpr int kSlotEscape = 27;
constexpr int kSlotDelete = 127;
constexpr int kSlotF1 = 58;
constexpr int kSlotF4 = 61;
constexpr int kControllerStart = SDL_CONTROLLER_BUTTON_START;
constexpr float kAutosaveSeconds = 100.0f;

// The editor whose gizmo the tile floor hands a click outside its grid.
Editor* gRunning = nullptr;
const Mat4& (*gPreviousNdcToWorld)() = nullptr;

const Mat4& CameraNdcToWorld()
{
    static Mat4 matrix;
    matrix = (*Camera::GetInstance())->GetNDCToWorld();
    return matrix;
}

void GizmoFromFloorGrid()
{
    if (gRunning != nullptr)
        gRunning->HandleGizmo();
}

// A text field has the keys. With keyboard navigation on, ImGui also claims the keyboard whenever one of its
// windows merely has the focus, which would leave Delete dead after every click into a window.
bool ImGuiWantsKeyboard()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
}

bool ImGuiWantsMouse()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

// The stems of the ".json" files of a folder, in name order (the listing order of a folder is the file
// system's own).
std::vector<std::string> JsonStems(const char* folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".json" && !path.stem().empty() && it->is_regular_file(error))
            names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

Editor::~Editor()
{
    if (gRunning == this)
        gRunning = nullptr;
    EditorGui::Shutdown();
}

void Editor::Initialize()
{
    // A pass that was never ended (the loading screen's one frame) is ended first.
    if (mSpaceList != nullptr)
    {
        Free();
        Unload();
    }
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = true;
    (*GameStateManager::GetInstance())->mbMenuMode = false;
    ScanLevels();
    ScanArchetypes();
    // Whatever the last level listed as instances went with it.
    ArchetypeInstances.clear();
    mSpaceList = new SpaceList();
    game.mSpaces = mSpaceList;
    if (CurrentLevelName.empty())
    {
        // The eighth level in name order, as levels were always listed; fewer levels give the first one.
        const std::vector<std::string>& names = EditorState::Get().mLevelNames;
        if (names.size() > 7)
            CurrentLevelName = names[7];
        else if (!names.empty())
            CurrentLevelName = names.front();
    }
}

void Editor::Load()
{
    TimeManager& time = **TimeManager::GetInstance();
    time.mbLimitFrames = true;
    time.mTargetFps = 60.0;
    time.mDeltaTime = 0.1;
    (*Camera::GetInstance())->Initialize();
    EditorState& state = EditorState::Get();
    for (const std::string& name : Hooks().mEditorComponentNames)
        if (std::find(state.mAddComponentNames.begin(), state.mAddComponentNames.end(), name) ==
            state.mAddComponentNames.end())
            state.mAddComponentNames.push_back(name);
    EditorGui::Init();
    gRunning = this;
    gPreviousNdcToWorld = InputHandler::sNDCToWorld;
    InputHandler::sNDCToWorld = &CameraNdcToWorld;
    Grid::FloorGrid::sGizmoHandler = &GizmoFromFloorGrid;
    state.mbLevelChanged = false;
    LoadLevelObjects(CurrentLevelName);
    RegisterWindow("Edition", new OnEditArchetype("Archetype"));
    RegisterWindow("Graphics", new DrawOrder("Draw Order"));
    // The dialogue texts' window belongs to the text manager, which outlives the editor.
    if (TextManager* texts = *TextManager::GetInstance())
        RegisterWindow("Dialogues", texts);
}

void Editor::LoadLevelObjects(const std::string& name)
{
    EditorState& state = EditorState::Get();
    RenderProperties::Get().mMaxHeight = 0.0f;
    bool loaded = false;
    // Cell streaming during the load appended the cell objects; the editor's list is the inline ones.
    SetEditorObjects((*Serializer::GetInstance())->LoadLevel(name, mSpaceList, &loaded));
    state.mbLevelLoadFailed = !loaded;
    if (!loaded)
    {
        std::cerr << "Level \"" << name << "\" did not load; the editor will not save over its files"
                  << std::endl;
        return;
    }
    // The free camera is where the editor left it when the level was saved.
    Camera& camera = **Camera::GetInstance();
    camera.mPosition = RenderProperties::Get().mCameraPosition;
    camera.mSize = RenderProperties::Get().mCameraScale;
}

void Editor::Update()
{
    TimeManager& time = **TimeManager::GetInstance();
    time.mFrameStart = time.GetTime();
    EditorState& state = EditorState::Get();
    state.mbPlayRequested = false;
    InputHandler& input = **InputHandler::GetInstance();

    if (!ImGuiWantsKeyboard())
    {
        if (input.IsKeyTriggered('r'))
            (*ActualResourceManager::GetInstance())->ReloadChanged();
        if (input.IsButtonTriggered(kControllerStart) || input.IsKeyTriggered(kSlotF4))
            Play();
    }
    if (!ImGuiWantsMouse())
        ZoomAndPan();
    HandleShortcuts();
    EditorGui::NewFrame();
    // Before the drag of this frame, so a step holds the state from before the drag.
    TakeSnapshot();
    ApplyGizmoDrag();
    if (!state.mbInspectorOpen)
        DropSnapshot();
    if (!state.mbMultiSelect && !ColliderHandleMode && !EditorHandleDragging && !FloorGridPaintMode)
        HandleGizmo();
    if (!state.mbInspectorOpen)
    {
        MoveSelection();
        DragSelect();
        DrawSelectionOutlines();
    }
    DrawNewRegion();
    ShowRegionSelector();
    for (auto& [category, windows] : state.mWindows)
        for (OnGui* window : windows)
            if (window->open)
                window->Show(&window->open);
    if (state.mbColliderView)
        DrawColliders();
    if (!ColliderHandleMode)
        DrawGizmo();

    SDL_Window* handle = (*GameClass::GetInstance())->mWindow->mHandle;
    // SDL copies the title on every set; compare first to keep the frame free of allocation.
    if (handle != nullptr && std::strcmp(SDL_GetWindowTitle(handle), "Tarkel") != 0)
        SDL_SetWindowTitle(handle, "Tarkel");
    if (!state.mbNewLevelOpen)
        Autosave();
}

void Editor::Render()
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    ScreenPass::ApplyWindowViewport(window);
    ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPass::ApplyLetterbox(window);
    RenderManager& render = **RenderManager::GetInstance();
    render.DrawEditor();
    (*ParticleManager::GetInstance())->Draw();
    render.FlushDebugLines(nullptr);
    ScreenPass::ApplyWindowViewport(window);
    DrawGui();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EditorGui::RenderDrawData();
    if (render.mbWireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Queued now, drawn by the next frame's flush.
    if (GameObject* selected = Selected())
        for (size_t i = 0; i < selected->mComponents.size(); ++i)
            selected->mComponents[i]->DebugDraw();
    SDL_GL_SwapWindow(window.mHandle);
    (*TimeManager::GetInstance())->LimitFrame();
}

void Editor::Free()
{
    (*RenderManager::GetInstance())->ClearRegistrations();
    (*LogicManager::GetInstance())->Shutdown();
    ClearUndoRedo();
    DropSnapshot();
    EditorState& state = EditorState::Get();
    for (auto& [category, windows] : state.mWindows)
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if ((*it)->owned)
                delete *it;
    state.mWindows.clear();
    state.mPickCandidates.clear();
    // The ids of this level's objects mean nothing to the next one.
    state.mMultiSelection.clear();
    state.mbMultiSelect = false;
    state.mbRectDone = false;
    state.mbGroupDragging = false;
    state.mbHasRectStart = false;
    state.mbHasGroupStart = false;
    state.mbRotating = state.mbScaling = state.mbMoving = false;
    state.mScaleHandle = 0;
    state.mbPanning = false;
    state.mPendingRegion.reset();
    state.mbRegionSelectorOpen = false;
    state.mbHasRegionStart = false;
    state.mbInspectorChanged = false;
}

void Editor::Unload()
{
    GameClass& game = **GameClass::GetInstance();
    const bool current = game.mSpaces == mSpaceList;
    delete mSpaceList;
    mSpaceList = nullptr;
    // The listed objects and instances went with their spaces.
    EditorObjects.clear();
    ArchetypeInstances.clear();
    if (current)
        game.mSpaces = nullptr;
    game.mbEditorMode = false;
    if (gRunning == this)
    {
        gRunning = nullptr;
        InputHandler::sNDCToWorld = gPreviousNdcToWorld;
        Grid::FloorGrid::sGizmoHandler = nullptr;
    }
}

void Editor::ForgetLevel()
{
    GameClass& game = **GameClass::GetInstance();
    if (game.mSpaces == mSpaceList)
        game.mSpaces = nullptr;
    delete mSpaceList;
    mSpaceList = nullptr;
    EditorObjects.clear();
    ArchetypeInstances.clear();
    EditorState& state = EditorState::Get();
    ClearSelection();
    state.mMultiSelection.clear();
    state.mbMultiSelect = false;
    state.mbRectDone = false;
    state.mbGroupDragging = false;
    state.mbHasRectStart = false;
    state.mbHasGroupStart = false;
    state.mPickCandidates.clear();
}

void Editor::ScanLevels()
{
    EditorState::Get().mLevelNames = JsonStems("..//Resources//Levels//");
}

void Editor::ScanArchetypes()
{
    EditorState::Get().mArchetypeNames = JsonStems("..//Resources//Archetypes//");
}

void Editor::RegisterWindow(const std::string& category, OnGui* window)
{
    if (window != nullptr)
        EditorState::Get().mWindows[category].push_back(window);
}

void Editor::HandleShortcuts()
{
    InputHandler& input = **InputHandler::GetInstance();
    EditorState& state = EditorState::Get();
    const bool ctrl = input.mKeyCurrent[kSlotLeftCtrl];
    if (ctrl && input.IsKeyTriggered('z'))
        Undo();
    if (ctrl && input.IsKeyTriggered('y'))
        Redo();
    if (ctrl && input.IsKeyTriggered('c'))
        Copy();
    if (ctrl && input.IsKeyTriggered('v'))
        Paste();
    if (ctrl && input.IsKeyTriggered('s'))
        SaveLevel(true);
    if (input.mKeyCurrent[kSlotEscape])
    {
        ClearSelection();
        FloorGridPaintMode = false;
        state.mPickCandidates.clear();
    }
    if (input.IsKeyTriggered(kSlotDelete) && !ImGuiWantsKeyboard())
    {
        if (state.mbMultiSelect)
            DeleteGroup();
        else if (GameObject* selected = Selected())
            DeleteObject(selected, selected->GetSpace(), false);
    }
    if (input.IsKeyTriggered(kSlotF1))
        state.mbColliderView = !state.mbColliderView;
    if (input.IsKeyTriggered(kSlotF4))
        Play();
}

void Editor::ZoomAndPan()
{
    InputHandler& input = **InputHandler::GetInstance();
    Camera& camera = **Camera::GetInstance();
    if (input.mWheel != 0.0f)
    {
        const float factor = input.mWheel > 0.0f ? 0.96f : 1.04f;
        camera.mSize.x *= factor;
        camera.mSize.y *= factor;
    }

    EditorState& state = EditorState::Get();
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    const bool held = input.IsMouseInViewport() && (input.mMouseCurrent[1] || input.mMouseCurrent[2]);
    if (!held || window.mScaleX == 0.0f || window.mScaleY == 0.0f || window.mWidth <= 0.0f)
    {
        state.mbPanning = false;
        return;
    }
    const Vec2 mouse{input.mMouseX / window.mScaleX, input.mMouseY / window.mScaleY};
    if (!state.mbPanning)
    {
        state.mbPanning = true;
        state.mPanStartMouse = mouse;
        state.mPanStartCamera = camera.mPosition;
        return;
    }
    const float k = camera.mSize.x / window.mWidth;
    camera.mPosition = state.mPanStartCamera - (mouse - state.mPanStartMouse) * k;
}

void Editor::Play()
{
    EditorState& state = EditorState::Get();
    // F4 is seen by two checks in one frame; it plays once.
    if (state.mbPlayRequested)
        return;
    state.mbPlayRequested = true;
    ColliderHandleMode = false;
    SaveLevel(true);
    EditorObjects.clear();
    ClearSelection();
    (*GameStateManager::GetInstance())->mNext = LEVEL_GAME;
}

void Editor::OpenLevel(const std::string& name)
{
    SaveLevel(false);
    ForgetLevel();
    mSpaceList = new SpaceList();
    (*GameClass::GetInstance())->mSpaces = mSpaceList;
    CurrentLevelName = name;
    LoadLevelObjects(name);
    // Every level's objects are initialised, as at the editor's start, so the level opened shows them.
    mSpaceList->InitializeObjects();
    ClearSelection();
    ClearUndoRedo();
}

void Editor::Autosave()
{
    EditorState& state = EditorState::Get();
    state.mAutosaveTimer += static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
    if (state.mAutosaveTimer <= kAutosaveSeconds)
        return;
    state.mAutosaveTimer = 0.0f;
    if (state.mbLevelChanged)
        SaveLevel(true);
}

bool Editor::SaveLevel(bool copyToLevels)
{
    EditorState& state = EditorState::Get();
    if (state.mbLevelLoadFailed)
    {
        std::cerr << "Level \"" << CurrentLevelName
                  << "\" did not load, so it is not saved: its files stay as they are" << std::endl;
        return false;
    }
    if (mSpaceList == nullptr)
        return false;
    const Camera& camera = **Camera::GetInstance();
    RenderProperties& properties = RenderProperties::Get();
    properties.mCameraPosition = camera.mPosition;
    properties.mCameraScale = camera.mSize;
    Serializer& serializer = **Serializer::GetInstance();
    if (!serializer.SaveLevel(CurrentLevelName, mSpaceList))
        return false;
    if (copyToLevels)
    {
        serializer.CopyCurrentGameToLevels();
        // What is in the shipped levels now is what the editor shows.
        state.mbLevelChanged = false;
    }
    return true;
}

GameObject* Editor::FindObject(int id)
{
    if (id == 0)
        return nullptr;
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    return list != nullptr ? list->FindObjectById(id) : nullptr;
}

GameObject* Editor::Selected() const
{
    return FindObject(EditorState::Get().mSelected);
}

void Editor::Select(GameObject* object)
{
    EditorState& state = EditorState::Get();
    state.mSelected = object != nullptr ? object->mId : 0;
    state.mbInspectorOpen = object != nullptr;
}

void Editor::ClearSelection()
{
    EditorState& state = EditorState::Get();
    state.mSelected = 0;
    state.mbInspectorOpen = false;
    DropSnapshot();
}

void Editor::MarkLevelChanged()
{
    EditorState::Get().mbLevelChanged = true;
}

const std::vector<GameObject*>& Editor::SelectedGroup()
{
    mGroup.clear();
    const EditorState& state = EditorState::Get();
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    if (list == nullptr || state.mMultiSelection.empty())
        return mGroup;
    // One pass over the level in its order, the ids looked up in a sorted copy.
    mGroupIds.assign(state.mMultiSelection.begin(), state.mMultiSelection.end());
    std::sort(mGroupIds.begin(), mGroupIds.end());
    for (Space* space : list->mSpaces)
        for (GameObject* object : space->mObjects)
            if (std::binary_search(mGroupIds.begin(), mGroupIds.end(), object->mId))
                mGroup.push_back(object);
    return mGroup;
}
