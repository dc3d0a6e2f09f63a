// The level editor's costs: one editor frame over the shipped world, an undo and a redo of group steps of
// 1,000 objects, and a save of the shipped world. Everything runs on a scratch copy of the shipped
// Resources, so the repository's files are never written.
//
// The frame is measured as the rendering benchmark measures it: the main thread's CPU time with the context
// current (engine + driver), and again with no context current, where every GL call lands in a no-op stub
// (engine alone). Its windows: the gizmo on a selected object, the "Selecteds" list of everything under the
// view's centre, and ImGui's demo window as a large tool window standing in for the editor's own windows.
#include "level/editor/Editor.h"
#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "ComponentList.h"
#include "Config.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "Window.h"
#include "graphics/RenderManager.h"
#include "graphics/particles/ParticleManager.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorState.h"
#include "level/editor/OnGui.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <imgui.h>
#include <map>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace
{
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bench::ThreadCpuSeconds;

// A scratch copy of the shipped Resources with the run folder beside it, made current; removed at exit.
struct Scratch
{
    Scratch()
    {
        char pattern[] = "/tmp/tarkel-bench-editor-XXXXXX";
        mRoot = mkdtemp(pattern);
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", mRoot / "Resources", fs::copy_options::recursive);
        fs::remove_all(mRoot / "Resources" / "CurrentGame");
        fs::create_directories(mRoot / "run");
        fs::current_path(mRoot / "run");
        (*Serializer::GetInstance())->CopyLevelsToCurrentGame();
    }
    ~Scratch()
    {
        std::error_code error;
        fs::current_path(TARKEL_SOURCE_DIR, error);
        fs::remove_all(mRoot, error);
    }
    fs::path mRoot;
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

void RegisterComponents()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InstallComponentList();
    (*Factory::GetInstance())->RegisterAllComponents();
}

struct DemoWindow : OnGui
{
    void Show(bool* open) override { ImGui::ShowDemoWindow(open); }
};

// A hidden 1600 x 900 window with a 3.3 core context, the render manager and the main resource list loaded.
bench::Context* Open()
{
    static bench::Context context;
    static bool tried = false;
    if (tried)
        return context.mContext != nullptr ? &context : nullptr;
    tried = true;
    TheScratch();
    if (!bench::OpenWindow(context, 1600, 900, SDL_INIT_VIDEO))
        return nullptr;
    if (!(*RenderManager::GetInstance())->Initialize())
        return nullptr;
    RegisterComponents();
    FAST_LOAD = false;
    (*ActualResourceManager::GetInstance())->LoadAll();
    return &context;
}

// One frame as the frame loop runs it in the editor.
void EditorFrame(Editor& editor)
{
    (*InputHandler::GetInstance())->Update();
    (*GameStateManager::GetInstance())->PollEvents();
    (*SpacePartitioning::GetInstance())->Update();
    (*RenderManager::GetInstance())->UpdateRenderables();
    (*ParticleManager::GetInstance())->UpdateAll((*TimeManager::GetInstance())->mDeltaTime);
    editor.Update();
    editor.Render();
    for (Space* space : (*GameClass::GetInstance())->mSpaces->mSpaces)
        space->DeleteDestroyedObjects();
}

void StartEditor(Editor& editor, const std::string& level)
{
    EDITOR = true;
    CurrentLevelName = level;
    editor.Initialize();
    (*InputHandler::GetInstance())->Reset();
    editor.Load();
    (*GameClass::GetInstance())->mSpaces->InitializeObjects();
    (*TimeManager::GetInstance())->mbLimitFrames = false;
}

void StopEditor(Editor& editor)
{
    editor.Free();
    editor.Unload();
}

void BM_EditorFrameOverTheWorld(benchmark::State& state)
{
    bench::Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    Editor editor;
    StartEditor(editor, "LevelWithSpaces");
    auto* demo = new DemoWindow();
    demo->owned = true;
    demo->open = true;
    editor.RegisterWindow("Graphics", demo);
    SpaceList& list = *(*GameClass::GetInstance())->mSpaces;
    GameObject* selected = nullptr;
    for (Space* space : list.mSpaces)
        for (GameObject* object : space->mObjects)
            if (selected == nullptr && object->mbSaved)
                selected = object;
    editor.Select(selected);
    editor.SelectInRect({0.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
        EditorFrame(editor);
    glFinish();

    Window& window = *(*GameClass::GetInstance())->mWindow;
    double frame = 0.0;
    double engine = 0.0;
    long allocations = 0;
    for (auto _ : state)
    {
        double start = ThreadCpuSeconds();
        EditorFrame(editor);
        frame += ThreadCpuSeconds() - start;
        state.PauseTiming();
        glFinish();
        SDL_GL_MakeCurrent(context->mWindow, nullptr);
        window.mHandle = nullptr;
        const long before = gAllocations.load();
        state.ResumeTiming();
        start = ThreadCpuSeconds();
        EditorFrame(editor);
        engine += ThreadCpuSeconds() - start;
        state.PauseTiming();
        allocations += gAllocations.load() - before;
        window.mHandle = context->mWindow;
        SDL_GL_MakeCurrent(context->mWindow, context->mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["driver_ms"] = (frame - engine) / n * 1e3;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["candidates"] = static_cast<double>(EditorState::Get().mPickCandidates.size());
    StopEditor(editor);
}
BENCHMARK(BM_EditorFrameOverTheWorld)->Unit(benchmark::kMillisecond);

// A level "Crowd" of one space holding 1,000 objects shaped as the world's props (a sprite and a collider),
// spread over the cells around the origin, all caught in the multi-selection.
void StartCrowd(Editor& editor)
{
    TheScratch();
    RegisterComponents();
    const nlohmann::json space = {{"space_name_", "Main"}, {"mbVisible", true}, {"mbEditable", true},
                                  {"mRenderOrder", 0},     {"mBlendMode", 0},   {"mbUsingGrid", true},
                                  {"mbIsDefault", true}};
    const nlohmann::json camera = {
        {"name", "Camera"},
        {"mPosition", {{"x", 0}, {"y", 0}}},
        {"mRotation", 0},
        {"mScale", {{"x", 1}, {"y", 1}}},
        {"mSortingPos", {{"x", 0}, {"y", 0}}},
        {"Tag", 4},
        {"mSceneSpace", "Main"},
        {"Components",
         {{{"_type", "CameraComp"},
           {"mViewSize", {{"x", 1920}, {"y", 1080}}},
           {"mbClean", false},
           {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
           {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
           {"mbDrawDebug", false}}}}};
    const std::string root = "../Resources/CurrentGame/";
    std::ofstream(root + "Crowd.json")
        << nlohmann::json({{"Spaces", {space}}, {"Cameras", {camera}}, {"mMaxHeight", 0}}).dump(4);
    std::map<std::string, nlohmann::json> cells;
    for (int i = 0; i < 1000; ++i)
    {
        const float x = static_cast<float>(i % 40) * 180.0f - 3600.0f;
        const float y = static_cast<float>(i / 40) * 180.0f - 2250.0f;
        nlohmann::json object = {
            {"name", "Prop" + std::to_string(i)},
            {"mPosition", {{"x", x}, {"y", y}}},
            {"mRotation", 0},
            {"mScale", {{"x", 144}, {"y", 144}}},
            {"mSortingPos", {{"x", 0}, {"y", 0}}},
            {"Tag", 6},
            {"mSceneSpace", "Main"},
            {"Components",
             {{{"_type", "Sprite"},
               {"mTextureName", "..//Resources//Textures//72 pixel/Breakables_Broken_Box_E.png"},
               {"mModColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
               {"mbVisible", true}},
              {{"_type", "BoxCollider"},
               {"mCollSize", {{"x", 120}, {"y", 120}}},
               {"mOffset", {{"x", 0}, {"y", -10}}}}}}};
        const Vec2 cell = Space::CellOf({x, y});
        const std::string file = Space::CellFileName(cell);
        if (!cells.count(file))
            cells[file] = {{"mCoords", {{"x", cell.x}, {"y", cell.y}}}};
        cells[file]["GameObjects"].push_back(object);
    }
    fs::create_directories(root + "Grids/Crowd/Main");
    for (const auto& [file, cell] : cells)
        std::ofstream(root + "Grids/Crowd/Main/" + file) << cell.dump(4);
    StartEditor(editor, "Crowd");
    EditorState& state = EditorState::Get();
    state.mMultiSelection.clear();
    for (GameObject* object : (*GameClass::GetInstance())->mSpaces->mSpaces.front()->mObjects)
        state.mMultiSelection.push_back(object->mId);
    state.mbMultiSelect = true;
    state.mbRectDone = true;
}

void EndFrame()
{
    for (Space* space : (*GameClass::GetInstance())->mSpaces->mSpaces)
    {
        space->DeleteDestroyedObjects();
        space->DeleteDestroyedObjects();
    }
}

// An undo of a group move, then its redo, of 1,000 objects: each step timed alone.
void BM_GroupMoveStep1000(benchmark::State& state)
{
    Editor editor;
    StartCrowd(editor);
    EditorState& editorState = EditorState::Get();
    editorState.mGroupMoveRecords.clear();
    for (GameObject* object : editor.SelectedGroup())
    {
        editorState.mGroupMoveRecords.push_back({object->mId, object->mPosition});
        object->mPosition.x += 50.0f;
    }
    editor.PushUndoStep(UNDO_POSITIONS);
    double undo = 0.0;
    double redo = 0.0;
    for (auto _ : state)
    {
        double start = WallSeconds();
        editor.Undo();
        undo += WallSeconds() - start;
        start = WallSeconds();
        editor.Redo();
        redo += WallSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["undo_ms"] = undo / n * 1e3;
    state.counters["redo_ms"] = redo / n * 1e3;
    StopEditor(editor);
}
BENCHMARK(BM_GroupMoveStep1000)->Unit(benchmark::kMillisecond);

// A group delete of 1,000 objects undone (all rebuilt, initialised and filed) and redone (all deleted).
void BM_GroupDeleteStep1000(benchmark::State& state)
{
    Editor editor;
    StartCrowd(editor);
    editor.DeleteGroup();
    EndFrame();
    double undo = 0.0;
    double redo = 0.0;
    for (auto _ : state)
    {
        double start = WallSeconds();
        editor.Undo();
        undo += WallSeconds() - start;
        start = WallSeconds();
        editor.Redo();
        redo += WallSeconds() - start;
        state.PauseTiming();
        EndFrame();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["undo_ms"] = undo / n * 1e3;
    state.counters["redo_ms"] = redo / n * 1e3;
    StopEditor(editor);
}
BENCHMARK(BM_GroupDeleteStep1000)->Unit(benchmark::kMillisecond);

// Steps and saves touch files: they are timed on the wall clock.

// Ctrl+S on the shipped world: the level and its cells into the working copy as one version, then the
// working copy over the shipped levels.
void BM_SaveTheWorld(benchmark::State& state)
{
    TheScratch();
    RegisterComponents();
    Editor editor;
    StartEditor(editor, "LevelWithSpaces");
    double save = 0.0;
    double copy = 0.0;
    for (auto _ : state)
    {
        double start = WallSeconds();
        (*Serializer::GetInstance())->SaveLevel(CurrentLevelName, (*GameClass::GetInstance())->mSpaces);
        save += WallSeconds() - start;
        start = WallSeconds();
        (*Serializer::GetInstance())->CopyCurrentGameToLevels();
        copy += WallSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = save / n * 1e3;
    state.counters["copy_ms"] = copy / n * 1e3;
    StopEditor(editor);
}
BENCHMARK(BM_SaveTheWorld)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
