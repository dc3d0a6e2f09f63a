#pragma once

// The shipped world as the game benchmarks load it, and their gameplay frames timed. Header only: every
// .cpp under bench/ is a benchmark program of its own. Brings the allocation counter: include it from the
// program's one source.

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "CameraLogic.h"
#include "ComponentList.h"
#include "Config.h"
#include "Factory.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "InstallGameHooks.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "graphics/RenderManager.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "platform/os/Clock.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace bench
{
// A scratch tree beside the shipped Resources, whose levels are the working copy, made current; a hidden
// window; the render manager from the shipped shaders; the game's types and hooks; the main resource list
// after the given skeletons. Null where there is no display.
inline Context* OpenGame(const char* scratchName, int width, int height,
                         std::initializer_list<const char*> skeletons)
{
    namespace fs = std::filesystem;
    static Context context;
    static bool tried = false;
    if (tried)
        return context.mContext != nullptr ? &context : nullptr;
    tried = true;
    static const fs::path root = fs::temp_directory_path() / (scratchName + std::to_string(getpid()));
    // The scratch tree goes with the program.
    static const struct Remover
    {
        ~Remover() { fs::remove_all(root); }
    } remover;
    const fs::path shipped = fs::path(TARKEL_SOURCE_DIR) / "Resources";
    fs::create_directories(root / "run");
    fs::create_directories(root / "Resources");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "CurrentGame" && entry.path().filename() != "Levels")
            fs::create_symlink(entry.path(), root / "Resources" / entry.path().filename());
    fs::copy(shipped / "Levels", root / "Resources" / "CurrentGame", fs::copy_options::recursive);
    fs::current_path(root / "run");

    if (!OpenWindow(context, width, height, SDL_INIT_VIDEO | SDL_INIT_EVENTS))
        return nullptr;
    if (!(*RenderManager::GetInstance())->Initialize())
        return nullptr;

    InstallGameHooks();
    InstallComponentList();
    (*Factory::GetInstance())->RegisterAllComponents();
    (*StateManager::GetInstance())->Initialize();
    FAST_LOAD = false;
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    for (const char* skeleton : skeletons)
        resources.Load(nullptr, skeleton);
    resources.LoadList("..//Resources//to_load.TXT");
    return &context;
}

// A 60 Hz counter that only the frame limiter's sleep moves on: every frame lasts exactly a 60th of a second,
// however long the machine or the driver took, so the world moves as it does at the game's rate.
class FrameClock : public Clock
{
public:
    std::uint64_t Counter() override { return mTicks; }
    std::uint64_t Frequency() override { return 60; }
    void SleepMs(std::uint32_t) override { ++mTicks; }

private:
    std::uint64_t mTicks = 600;
};

// The game level's drawing without the swap, as the game's Render does it.
class PresentingLevel : public Level
{
public:
    void Load() override {}
    void Initialize() override {}
    void Update() override {}
    void Render() override
    {
        (*RenderManager::GetInstance())->PresentGameFrame((*GameClass::GetInstance())->mSpaces);
    }
    void Free() override {}
    void Unload() override {}
};

// The shipped world level "LevelWithSpaces" in the game level, as the game loads it, with the hero moved to
// a place of the benchmark's and frames of a fixed 60th of a second.
class ShippedWorld
{
public:
    explicit ShippedWorld(Vec2 heroAt)
    {
        GameStateManager& states = **GameStateManager::GetInstance();
        states.AddLevel(LEVEL_GAME, &mLevel);
        states.SetStartLevel(LEVEL_GAME);
        CurrentLevelName = "LevelWithSpaces";
        (*GameClass::GetInstance())->mSpaces = &mList;
        (*Serializer::GetInstance())->LoadLevel(CurrentLevelName, &mList);
        mList.InitializeObjects();
        mHero = mList.FindObject("player");
        if (mHero != nullptr)
        {
            mHero->UpdateCell(mHero->mPosition, heroAt);
            mHero->mPosition = heroAt;
        }
    }
    ~ShippedWorld()
    {
        (*GameClass::GetInstance())->mSpaces = nullptr;
        GameStateManager& states = **GameStateManager::GetInstance();
        states.mLevels.clear();
        states.mLevelIds.clear();
        states.mCurrentLevel = nullptr;
    }
    ShippedWorld(const ShippedWorld&) = delete;
    ShippedWorld& operator=(const ShippedWorld&) = delete;

    // The camera director on the hero and frames of a fixed 60th of a second; once the world is complete.
    // The frame loop measures each frame's time on the engine clock, so the clock is one whose frames last
    // that long.
    static void StartClock()
    {
        (*CameraLogic::GetInstance())->Initialize();
        static FrameClock clock;
        TimeManager& time = **TimeManager::GetInstance();
        time.mClock = &clock;
        time.mbLimitFrames = true;
        time.mTargetFps = 60.0;
        time.mFrameStart = time.GetTime();
        time.mDeltaTime = 1.0 / 60.0;
    }
    // The gameplay part of a frame alone: the input, the camera director, the state machines and the logic
    // components.
    static void RunLogic()
    {
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        (*CameraLogic::GetInstance())->Update();
        (*StateManager::GetInstance())->Update();
        (*LogicManager::GetInstance())->Update();
    }

    // The objects in every space of the running level.
    static int ObjectsInView()
    {
        int count = 0;
        for (Space* space : (*GameClass::GetInstance())->mSpaces->mSpaces)
            count += static_cast<int>(space->mObjects.size());
        return count;
    }

    SpaceList mList;
    GameObject* mHero = nullptr;

private:
    PresentingLevel mLevel;
};

struct LogicTimes
{
    double mSeconds = 0.0;
    double mAllocationsPerFrame = 0.0;
};

// The gameplay frames alone, with the heap allocations they make.
template <class Frame> LogicTimes TimeLogic(benchmark::State& state, Frame frame)
{
    LogicTimes times;
    const long before = gAllocations.load();
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        frame();
        times.mSeconds += ThreadCpuSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    times.mAllocationsPerFrame = static_cast<double>(gAllocations.load() - before) / n;
    state.counters["allocs_per_frame"] = times.mAllocationsPerFrame;
    return times;
}
} // namespace bench
