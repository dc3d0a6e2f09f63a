// Loading a level of 10,000 objects (two components each) over 100 cell files, against the raw parse of the
// same files (target: load / parse at or under 1.5), the memory the loaded level holds per object (target:
// under 1 KB), and the per-frame cost of streaming while a camera crosses the level.

#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "IComp.h"
#include "graphics/CameraComp.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/JsonRead.h"
#include "serializer/Serializer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

// Writes a synthetic level to a temporary folder once per process, then measures two ways of
// reading it back through the engine's Serializer. Setup must come before any load: it registers
// the component types the records name, fills gFiles and moves the process into the generated run
// folder. Both benchmarks share the GameClass singleton; each sets mbEditorMode for its own mode,
// points mSpaces at a fresh list before loading, and deletes that list and nulls the pointer when
// done.
class LoadBody : public TComp<LoadBody, IComp>
{
public:
    // The keys must match those MakeLevel writes into each cell record.
    void FromJson(const nlohmann::json& record) override
    {
        mMass = ReadFloat(record, "mMass");
        mVelocity.FromJson(Member(record, "mVelocity"));
    }
    // Compares types only: two bodies with different masses or velocities still count as equal.
    bool Equals(IComp* other) override { return IsSameType(other); }
    float mMass = 0.0f;
    Vec2 mVelocity;
};

class LoadTint : public TComp<LoadTint, IComp>
{
public:
    void FromJson(const nlohmann::json& record) override { mAlpha = ReadFloat(record, "mAlpha"); }
    bool Equals(IComp* other) override { return IsSameType(other); }
    float mAlpha = 0.0f;
};

namespace
{
namespace fs = std::filesystem;
constexpr int kSide = 10; // 10 x 10 cells
constexpr int kPerCell = 100;
// 10 x 10 x 100 = 10,000, used both as the count a good load must reach and as the divisor for
// bytes per object.
constexpr int kObjects = kSide * kSide * kPerCell;

// The level file first, then the 100 cell files. Non-empty also means that Setup has already run.
std::vector<std::string> gFiles;

// A whole object record with one CameraComp, placed at the given x and at y 12500, half the
// level's height of 25,000.
nlohmann::json Camera(float x)
{
    nlohmann::json camera = {
        {"_type", "CameraComp"},
        {"mViewSize", {{"x", 1920}, {"y", 1080}}},
        {"mbClean", false},
        {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
        {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
        {"mbDrawDebug", false}};
    return {{"name", "Camera"},
            {"mPosition", {{"x", x}, {"y", 12500}}},
            {"mRotation", 0},
            {"mScale", {{"x", 1}, {"y", 1}}},
            {"mSortingPos", {{"x", 0}, {"y", 0}}},
            {"Tag", 4},
            {"mSceneSpace", "MainArea"},
            {"Components", nlohmann::json::array({camera})}};
}

// A run folder beside a Resources tree holding the level "Big" with its cells.
void MakeLevel()
{
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/tarkel-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path grid = root / "Resources" / "CurrentGame" / "Grids" / "Big" / "MainArea";
    fs::create_directories(grid);
    fs::create_directories(root / "run");
    // The camera starts a million units left of the first cell; BM_StreamAcross moves it to the
    // level's edge before it walks.
    nlohmann::json level = {{"Spaces",
                             {{{"space_name_", "MainArea"},
                               {"mbVisible", true},
                               {"mbEditable", true},
                               {"mRenderOrder", 0},
                               {"mBlendMode", 0},
                               {"mbUsingGrid", true}}}},
                            {"Cameras", {Camera(-1.0e6f)}},
                            {"mMaxHeight", 25000}};
    const std::string levelPath = (root / "Resources" / "CurrentGame" / "Big.json").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(levelPath) << level.dump(4);
    gFiles.push_back(levelPath);
    for (int cx = 0; cx < kSide; ++cx)
        for (int cy = 0; cy < kSide; ++cy)
        {
            const int x = cx * 2500;
            const int y = cy * 2500;
            nlohmann::json cell = {{"mCoords", {{"x", x}, {"y", y}}},
                                   {"GameObjects", nlohmann::json::array()}};
            // Objects step 20 units along the diagonal, so the last sits 99 * 20 = 1980 from the
            // corner, inside the 2500 units between cells.
            for (int i = 0; i < kPerCell; ++i)
            {
                nlohmann::json body = {
                    {"_type", "LoadBody"}, {"mMass", 1.5}, {"mVelocity", {{"x", i}, {"y", 0}}}};
                nlohmann::json tint = {{"_type", "LoadTint"}, {"mAlpha", 0.5}};
                cell["GameObjects"].push_back({{"name", "Object" + std::to_string(i)},
                                               {"mPosition", {{"x", x + i * 20}, {"y", y + i * 20}}},
                                               {"mRotation", 0.25},
                                               {"mScale", {{"x", 64}, {"y", 64}}},
                                               {"mSortingPos", {{"x", 0}, {"y", -10}}},
                                               {"Tag", 4},
                                               {"mSceneSpace", "MainArea"},
                                               {"Components", {body, tint}}});
            }
            // A cell's file is named after its corner: cx 3 and cy 1 give "7500_2500.json".
            const std::string path =
                (grid / (std::to_string(x) + "_" + std::to_string(y) + ".json")).string();
            std::ofstream(path) << cell.dump(4);
            gFiles.push_back(path);
        }
    // From here "../Resources" is the tree just written. The paths in gFiles begin at /tmp, so
    // they hold after the move.
    fs::current_path(root / "run");
    CurrentLevelName = "Big";
}

void Setup()
{
    // Both benchmarks call this, and a second call must not write another level or add its files
    // to gFiles again.
    if (!gFiles.empty())
        return;
    Factory& factory = **Factory::GetInstance();
    factory.Register<CameraComp>();
    factory.Register<LoadBody>();
    factory.Register<LoadTint>();
    MakeLevel();
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The baseline for load_to_parse: opens and parses each file with the JSON library alone. Opening
// the file and destroying the parsed tree are both inside the measured time.
double ParseSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : gFiles)
    {
        std::ifstream file(path);
        nlohmann::json json = nlohmann::json::parse(file);
        benchmark::DoNotOptimize(json);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The editor reads every cell at once: the whole level's load.
void BM_LoadLevel(benchmark::State& state)
{
    Setup();
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = true;
    double load = 0.0;
    double parse = 0.0;
    double bytesPerObject = 0.0;
    for (auto _ : state)
    {
        // The parse also counts in the benchmark's own time column, so read the load from the
        // counters. Running it first leaves the files in the page cache for the load.
        parse += ParseSeconds();
        const size_t before = mallinfo2().uordblks;
        const auto start = std::chrono::steady_clock::now();
        auto* list = new SpaceList();
        game.mSpaces = list;
        (*Serializer::GetInstance())->LoadLevel("Big", list);
        load += Seconds(std::chrono::steady_clock::now() - start);
        // Emptied with its buffer released before the heap is read, so that the editor's list does
        // not count as level memory.
        EditorObjects.clear();
        EditorObjects.shrink_to_fit();
        // Heap growth over the load: 8,000,000 bytes would give 800 per object. Each iteration
        // overwrites it, so the last one is reported.
        bytesPerObject = static_cast<double>(mallinfo2().uordblks - before) / kObjects;
        // A load that found no cells would otherwise pass for a very fast one.
        if (list->mSpaces.empty() || list->mSpaces[0]->mObjects.size() != static_cast<size_t>(kObjects))
            state.SkipWithError("level did not load");
        state.PauseTiming();
        delete list;
        game.mSpaces = nullptr;
        state.ResumeTiming();
    }
    state.counters["objects_per_s"] =
        benchmark::Counter(kObjects * static_cast<double>(state.iterations()) / load);
    // Both sums cover the same iterations, so their ratio needs no division by the iteration
    // count.
    state.counters["load_to_parse"] = load / parse;
    state.counters["bytes_per_object"] = bytesPerObject;
    game.mbEditorMode = false;
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// The game streams "MainArea": a camera walks across the level, 40 units a frame.
void BM_StreamAcross(benchmark::State& state)
{
    Setup();
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = false;
    int64_t frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* list = new SpaceList();
        game.mSpaces = list;
        (*Serializer::GetInstance())->LoadLevel("Big", list);
        SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
        GameObject* camera = partitioning.GetCamera(nullptr)->GetOwner();
        // Starts one cell width left of the level and ends one cell width right of it: 30,000
        // units at 40 a frame, or 750 frames per crossing.
        camera->mPosition.x = -2500.0f;
        state.ResumeTiming();
        // Only this walk is timed; loading the level and deleting it fall in the paused stretches.
        while (camera->mPosition.x < kSide * 2500.0f + 2500.0f)
        {
            partitioning.Update();
            camera->mPosition.x += 40.0f;
            ++frames;
        }
        state.PauseTiming();
        EditorObjects.clear();
        delete list;
        game.mSpaces = nullptr;
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    // kIsRate divides the frames by the run's time and kInvert turns that into seconds per frame:
    // 2250 frames in 0.045 s come to 0.00002, shown with a micro suffix as 20u.
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_StreamAcross)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
