// The hero's camera walks across a world of 100 filled cells (10 x 10, 120 objects each: sprites, some
// with shadows, colliders and bodies) while "MainArea" streams, and the main thread's time in
// SpacePartitioning::Update is taken every frame. Reports the worst frame and the 99th percentile, for the
// frame loop's streamed reading and for reading every due cell at once inside the frame. Each frame also
// sleeps a millisecond, the rest of a frame, so the worker has time to read beside it.

#include "ComponentList.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/Serializer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
constexpr int kSide = 10;
constexpr int kPerCell = 120;
// Units the camera moves per frame.
constexpr float kStride = 250.0f;

nlohmann::json Camera()
{
    nlohmann::json camera = {
        {"_type", "CameraComp"},
        {"mViewSize", {{"x", 1920}, {"y", 1080}}},
        {"mbClean", false},
        {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
        {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
        {"mbDrawDebug", false}};
    // Far from the world, so the level's own load reads no cell.
    return {{"name", "Camera"},
            {"mPosition", {{"x", -1.0e6}, {"y", -1.0e6}}},
            {"mRotation", 0},
            {"mScale", {{"x", 1}, {"y", 1}}},
            {"mSortingPos", {{"x", 0}, {"y", 0}}},
            {"Tag", 4},
            {"mSceneSpace", "MainArea"},
            {"Components", nlohmann::json::array({camera})}};
}

nlohmann::json Sprite(int i)
{
    return {{"_type", "Sprite"},
            {"FlipX", false},
            {"FlipY", false},
            {"mBlendinFactor", 0.0},
            {"mBlendingTexture", ""},
            {"mModColor", {{"a", 1.0}, {"b", 1.0}, {"g", 1.0}, {"r", 1.0}}},
            {"mTextureName", "..//Resources//Textures//Prop" + std::to_string(i % 12) + ".png"},
            {"mbBlendTextures", false},
            {"mbEmitOutline", false},
            {"mbPartiallyVisible", false},
            {"mbVisible", true}};
}

// An object of the kind a world cell holds: every one a sprite; some with a shadow, some with a collider,
// a few with a body.
nlohmann::json Prop(int i, float x, float y)
{
    nlohmann::json components = nlohmann::json::array({Sprite(i)});
    if (i % 3 == 0)
    {
        components.push_back({{"_type", "Shadow"},
                              {"mModColor", {{"a", 1.0}, {"b", 1.0}, {"g", 1.0}, {"r", 1.0}}},
                              {"mOffset", {{"x", 0.0}, {"y", -40.0}}},
                              {"mRelativeSize", {{"x", 1.2}, {"y", 0.4}}},
                              {"mTextureName", "..//Resources//Textures//Shadow2.png"},
                              {"mbReceiveShadow", false},
                              {"mbUseGlobalShadow", true},
                              {"mbVisible", true}});
        components.push_back({{"_type", "ShadowEmitter"}});
    }
    if (i % 2 == 0)
        components.push_back({{"_type", "BoxCollider"},
                              {"mCollSize", {{"x", 60.0}, {"y", 40.0}}},
                              {"mOffset", {{"x", 0.0}, {"y", -20.0}}},
                              {"ghost", false},
                              {"mCollisionShape", 1 + i % 4}});
    if (i % 10 == 0)
        components.push_back({{"_type", "RigidBody"},
                              {"mGravity", {{"x", 0.0}, {"y", 0.0}}},
                              {"mInvMass", 1.0},
                              {"mDrag", 0.98},
                              {"mColliderState", 1}});
    return {{"name", "Prop" + std::to_string(i)},
            {"mPosition", {{"x", x}, {"y", y}}},
            {"mRotation", 0.0},
            {"mScale", {{"x", 160.0}, {"y", 160.0}}},
            {"mSortingPos", {{"x", 0.0}, {"y", 0.0}}},
            {"Tag", 4},
            {"mSceneSpace", "MainArea"},
            {"Components", components}};
}

// A run folder beside a Resources tree holding the level "World" and its cells.
void MakeWorld()
{
    char pattern[] = "/tmp/tarkel-stream-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path grid = root / "Resources" / "CurrentGame" / "Grids" / "World" / "MainArea";
    fs::create_directories(grid);
    fs::create_directories(root / "run");
    const nlohmann::json level = {{"Spaces",
                                   {{{"space_name_", "MainArea"},
                                     {"mbVisible", true},
                                     {"mbEditable", true},
                                     {"mRenderOrder", 0},
                                     {"mBlendMode", 0},
                                     {"mbUsingGrid", true}}}},
                                  {"Cameras", {Camera()}},
                                  {"mMaxHeight", 25000}};
    std::ofstream(root / "Resources" / "CurrentGame" / "World.json") << level.dump(4);
    for (int cx = 0; cx < kSide; ++cx)
        for (int cy = 0; cy < kSide; ++cy)
        {
            const int x = cx * 2500;
            const int y = cy * 2500;
            nlohmann::json cell = {{"mCoords", {{"x", x}, {"y", y}}},
                                   {"GameObjects", nlohmann::json::array()}};
            for (int i = 0; i < kPerCell; ++i)
                cell["GameObjects"].push_back(
                    Prop(i, x + (i % 12) * 200.0f + 50.0f, y + (i / 12) * 240.0f + 50.0f));
            std::ofstream(grid / (std::to_string(x) + "_" + std::to_string(y) + ".json")) << cell.dump(4);
        }
    fs::current_path(root / "run");
    CurrentLevelName = "World";
}

void Setup()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    RegisterComponentTypes(**Factory::GetInstance());
    MakeWorld();
}

// The camera's path: along every row of cells, back and forth.
std::vector<Vec2> Walk()
{
    std::vector<Vec2> path;
    for (int row = 0; row < kSide; ++row)
    {
        const float y = row * 2500.0f + 1250.0f;
        for (float s = -2500.0f; s <= kSide * 2500.0f + 2500.0f; s += kStride)
            path.push_back({row % 2 == 0 ? s : kSide * 2500.0f - s, y});
    }
    return path;
}

void BM_StreamingFrames(benchmark::State& state)
{
    Setup();
    const CellReading reading = state.range(0) == 0 ? CellReading::Streamed : CellReading::Now;
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = false;
    const std::vector<Vec2> path = Walk();
    std::vector<double> frames;
    size_t objects = 0;
    for (auto _ : state)
    {
        auto* list = new SpaceList();
        game.mSpaces = list;
        (*Serializer::GetInstance())->LoadLevel("World", list);
        SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
        GameObject* camera = partitioning.GetCamera(nullptr)->GetOwner();
        frames.clear();
        for (const Vec2& at : path)
        {
            camera->mPosition = at;
            const auto start = std::chrono::steady_clock::now();
            partitioning.Update(reading);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        partitioning.FinishPending();
        objects = list->GetSpace("MainArea")->mObjects.size();
        state.PauseTiming();
        EditorObjects.clear();
        delete list;
        game.mSpaces = nullptr;
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["worst_ms"] = frames.back();
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["median_ms"] = frames[frames.size() / 2];
    if (objects != static_cast<size_t>(kSide * kSide * kPerCell))
        state.SkipWithError("the walk did not load every cell");
}
// 0: the frame loop's streamed reading; 1: every due cell read inside the frame.
BENCHMARK(BM_StreamingFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
