// The final fight at its busiest, on the shipped world level loaded as the game loads it: the hero on the
// altar, the boss at its post, its three witches at theirs, all three casting (shots, bombs, thunder) and the
// arena's waves coming, with the whole engine frame (Engine::RunFrame). The hero is made invulnerable so the
// fight goes on. As in HeroFrame.cpp, engine_ms is a frame run with no GL context current (every GL entry
// point a no-op stub): the engine's own CPU time; frame_ms adds the driver. BM_FinalFightLogic runs the
// gameplay part alone and counts its heap allocations per frame.
#include "CameraLogic.h"
#include "ComponentList.h"
#include "Config.h"
#include "Engine.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "InstallGameHooks.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "graphics/RenderManager.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/Health.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include "AllocationCounter.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr Vec2 kAltar{-23059.0f, 6000.0f};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

struct Context
{
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// A scratch tree beside the shipped Resources, whose levels are the working copy; a hidden window with a
// 3.3 core context; the render manager from the shipped shaders; the game's types and hooks.
Context* Open()
{
    static Context context;
    static bool tried = false;
    if (tried)
        return context.mContext != nullptr ? &context : nullptr;
    tried = true;
    static const fs::path root =
        fs::temp_directory_path() / ("tarkel-final-bench-" + std::to_string(getpid()));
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

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context.mWindow = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (context.mWindow == nullptr)
        return nullptr;
    context.mContext = SDL_GL_CreateContext(context.mWindow);
    if (context.mContext == nullptr)
        return nullptr;
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
        return nullptr;
    Window& window = *(*GameClass::GetInstance())->mWindow;
    window.mHandle = context.mWindow;
    window.SetSize(kWidth, kHeight);
    if (!(*RenderManager::GetInstance())->Initialize())
        return nullptr;

    InstallGameHooks();
    InstallComponentList();
    (*Factory::GetInstance())->RegisterAllComponents();
    (*StateManager::GetInstance())->Initialize();
    FAST_LOAD = false;
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    resources.LoadList("..//Resources//to_load.TXT");
    return &context;
}

// The shipped world with the hero on the altar, run until the fight is at its busiest.
class FinalFight
{
public:
    FinalFight()
    {
        std::srand(31);
        GameStateManager& states = **GameStateManager::GetInstance();
        states.AddLevel(LEVEL_GAME, &mLevel);
        states.SetStartLevel(LEVEL_GAME);
        CurrentLevelName = "LevelWithSpaces";
        (*GameClass::GetInstance())->mSpaces = &mList;
        (*Serializer::GetInstance())->LoadLevel(CurrentLevelName, &mList);
        mList.InitializeObjects();
        if (GameObject* hero = mList.FindObject("player"))
        {
            hero->UpdateCell(hero->mPosition, kAltar);
            hero->mPosition = kAltar;
        }
        (*CameraLogic::GetInstance())->Initialize();
        TimeManager& time = **TimeManager::GetInstance();
        time.mbLimitFrames = false;
        time.mDeltaTime = 1.0 / 60.0;
    }
    ~FinalFight()
    {
        (*GameClass::GetInstance())->mSpaces = nullptr;
        GameStateManager& states = **GameStateManager::GetInstance();
        states.mLevels.clear();
        states.mLevelIds.clear();
        states.mCurrentLevel = nullptr;
    }

    // Every witch casts and the waves run; the hero cannot fall. True once the boss is there.
    bool KeepBusy()
    {
        if (GameObject* hero = mList.FindObject("player"))
            if (Health* health = hero->GetComponent<Health>())
            {
                health->mbInvulnerable = true;
                health->mHitPoints = 100.0f;
            }
        GameObject* boss = mList.FindObject("Akerbeltz");
        AkerbeltzLogic* logic = boss != nullptr ? boss->GetComponent<AkerbeltzLogic>() : nullptr;
        if (logic == nullptr)
            return false;
        logic->mPhaseStarted = {true, true, true};
        logic->ReleaseWaves();
        return true;
    }
    void Frame()
    {
        KeepBusy();
        Engine::RunFrame();
    }
    void LogicFrame()
    {
        KeepBusy();
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        (*CameraLogic::GetInstance())->Update();
        (*StateManager::GetInstance())->Update();
        (*LogicManager::GetInstance())->Update();
    }
    int Count(const char* name) const
    {
        int count = 0;
        for (Space* space : mList.mSpaces)
            for (GameObject* object : space->mObjects)
                count += object->mName == name;
        return count;
    }

private:
    PresentingLevel mLevel;
    SpaceList mList;
};

FinalFight* Fight()
{
    static FinalFight* fight = nullptr;
    if (fight == nullptr)
    {
        fight = new FinalFight();
        // The approach, the boss's rise and the witches' descent, then the first waves and spells.
        for (int i = 0; i < 60 * 16; ++i)
            fight->Frame();
        glFinish();
    }
    return fight;
}

void Report(benchmark::State& state, const FinalFight& fight)
{
    state.counters["witches"] =
        fight.Count("ABSorgina1") + fight.Count("ABSorgina2") + fight.Count("ABSorgina3");
    state.counters["galtzagorri"] = fight.Count("Galtzagorri");
    state.counters["projectiles"] = fight.Count("normalproj") + fight.Count("bombproj");
    state.counters["thunders"] = fight.Count("thundernolight");
}

void BM_FinalFightFrame(benchmark::State& state)
{
    Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    FinalFight& fight = *Fight();
    double frame = 0.0;
    double engine = 0.0;
    for (auto _ : state)
    {
        double start = ThreadCpuSeconds();
        fight.Frame();
        frame += ThreadCpuSeconds() - start;
        state.PauseTiming();
        glFinish();
        SDL_GL_MakeCurrent(context->mWindow, nullptr);
        state.ResumeTiming();
        start = ThreadCpuSeconds();
        fight.Frame();
        engine += ThreadCpuSeconds() - start;
        state.PauseTiming();
        SDL_GL_MakeCurrent(context->mWindow, context->mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["driver_ms"] = (frame - engine) / n * 1e3;
    Report(state, fight);
}
BENCHMARK(BM_FinalFightFrame)->Unit(benchmark::kMillisecond);

void BM_FinalFightLogic(benchmark::State& state)
{
    if (Open() == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    FinalFight& fight = *Fight();
    const long before = gAllocations.load();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        fight.LogicFrame();
        seconds += ThreadCpuSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["logic_us"] = seconds / n * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / n;
    Report(state, fight);
}
BENCHMARK(BM_FinalFightLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
