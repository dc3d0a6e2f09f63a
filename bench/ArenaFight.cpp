// An arena fight in the shipped world: the hero inside "closedarea1" with its four barriers up and their
// particle curtains running, 30 Galtzagorri with their whole state machines fighting him, and the Lamia's
// shots flying at him (one spawned every 20 frames, each living until it hits or its time is up). The
// hero cannot die, so the fight goes on. Measured as in HeroFrame.cpp: frame_ms with the driver, engine_ms
// with every GL call a no-op stub (the target: under 1 ms), and BM_ArenaLogic the gameplay part alone with
// its heap allocations per frame.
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
#include "closedareas/ClosedAreas.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/ProjectileLogic.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include "AllocationCounter.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kEnemies = 30;
constexpr int kShotEvery = 20;
constexpr Vec2 kHeroAt{-12900.0f, 0.0f};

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
        fs::temp_directory_path() / ("tarkel-arena-bench-" + std::to_string(getpid()));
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
    for (const char* skeleton :
         {"..//Resources//Spine//Zodor/Zodor.anim", "..//Resources//Spine//Galtzagorri/Galtzagorri.anim"})
        resources.Load(nullptr, skeleton);
    resources.LoadList("..//Resources//to_load.TXT");
    return &context;
}

// The shipped world with the hero in the first arena, its barriers raised, and 30 Galtzagorri made from the
// arena's own.
class ArenaWorld
{
public:
    ArenaWorld()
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
            mHero->UpdateCell(mHero->mPosition, kHeroAt);
            mHero->mPosition = kHeroAt;
        }
        // The arenas' Galtzagorri are full records of the fragment: 30 of the first one, in a ring.
        std::ifstream file(fs::path(TARKEL_SOURCE_DIR) / "tools/world/arenas.json");
        const nlohmann::json fragment = nlohmann::json::parse(file);
        nlohmann::json galtza;
        for (const nlohmann::json& record : fragment["MainArea"])
            if (record["name"] == "ArenaGaltza1_1")
                galtza = record;
        Space* main = mList.GetSpace("MainArea");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(kHeroAt.x - 700.0f, kHeroAt.x + 600.0f);
        std::uniform_real_distribution<float> y(-450.0f, 450.0f);
        for (int i = 0; i < kEnemies && !galtza.is_null(); ++i)
        {
            galtza["mPosition"] = {{"x", x(random)}, {"y", y(random)}};
            auto* enemy = new GameObject();
            enemy->FromJson(galtza);
            main->AddObject(enemy);
            enemy->Initialize();
        }
        mShot = {{"name", "LamiaShot"},
                 {"mPosition", {{"x", kHeroAt.x - 600.0f}, {"y", 300.0f}}},
                 {"mRotation", 0},
                 {"mScale", {{"x", 60}, {"y", 60}}},
                 {"mSortingPos", {{"x", 0}, {"y", 0}}},
                 {"Tag", 7},
                 {"mSceneSpace", "MainArea"},
                 {"Components",
                  {{{"_type", "Sprite"}, {"mTextureName", "..//Resources//Textures//72 pixel/Proj_Rock.png"}},
                   {{"_type", "RigidBody"},
                    {"mColliderState", 2},
                    {"mInvMass", 0.0},
                    {"mDrag", 0.98},
                    {"mGravity", {{"x", 0}, {"y", 0}}}},
                   {{"_type", "BoxCollider"},
                    {"ghost", true},
                    {"mCollSize", {{"x", 50}, {"y", 50}}},
                    {"mCollisionShape", 2},
                    {"mOffset", {{"x", 0}, {"y", 0}}}},
                   {{"_type", "ProjectileLogic"}, {"mType", 0}}}}};
        (*CameraLogic::GetInstance())->Initialize();
        TimeManager& time = **TimeManager::GetInstance();
        time.mbLimitFrames = false;
        time.mDeltaTime = 1.0 / 60.0;
    }
    ~ArenaWorld()
    {
        (*GameClass::GetInstance())->mSpaces = nullptr;
        GameStateManager& states = **GameStateManager::GetInstance();
        states.mLevels.clear();
        states.mLevelIds.clear();
        states.mCurrentLevel = nullptr;
    }

    void Frame()
    {
        Prepare();
        Engine::RunFrame();
    }
    void LogicFrame()
    {
        Prepare();
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        (*CameraLogic::GetInstance())->Update();
        (*StateManager::GetInstance())->Update();
        (*LogicManager::GetInstance())->Update();
    }
    static int ObjectsInView()
    {
        int count = 0;
        for (Space* space : (*GameClass::GetInstance())->mSpaces->mSpaces)
            count += static_cast<int>(space->mObjects.size());
        return count;
    }
    int Barriers() const
    {
        const GameObject* arena = mList.FindObject("closedarea1");
        const ClosedAreas* area = arena != nullptr ? arena->GetComponent<ClosedAreas>() : nullptr;
        return area != nullptr ? static_cast<int>(area->mBarrierObjects.size()) : 0;
    }

private:
    // The hero stays alive and the Lamia keeps shooting.
    void Prepare()
    {
        if (mHero != nullptr)
            if (Health* life = mHero->GetComponent<Health>())
                life->mHitPoints = 100.0f;
        if (mFrames++ % kShotEvery != 0)
            return;
        auto* shot = new GameObject();
        shot->FromJson(mShot);
        mList.GetSpace("MainArea")->AddObject(shot);
        shot->Initialize();
    }

    PresentingLevel mLevel;
    SpaceList mList;
    GameObject* mHero = nullptr;
    nlohmann::json mShot;
    int mFrames = 0;
};

ArenaWorld* World()
{
    static ArenaWorld* world = nullptr;
    if (world == nullptr)
    {
        world = new ArenaWorld();
        for (int i = 0; i < 120; ++i) // warm: cells read, the arena closed, the fight running
            world->Frame();
        glFinish();
    }
    return world;
}

void BM_ArenaFightFrame(benchmark::State& state)
{
    Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    ArenaWorld& world = *World();
    double frame = 0.0;
    double engine = 0.0;
    for (auto _ : state)
    {
        double start = ThreadCpuSeconds();
        world.Frame();
        frame += ThreadCpuSeconds() - start;
        state.PauseTiming();
        glFinish();
        SDL_GL_MakeCurrent(context->mWindow, nullptr);
        state.ResumeTiming();
        start = ThreadCpuSeconds();
        world.Frame();
        engine += ThreadCpuSeconds() - start;
        state.PauseTiming();
        SDL_GL_MakeCurrent(context->mWindow, context->mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["driver_ms"] = (frame - engine) / n * 1e3;
    state.counters["objects"] = ArenaWorld::ObjectsInView();
    state.counters["barriers"] = world.Barriers();
}
BENCHMARK(BM_ArenaFightFrame)->Unit(benchmark::kMillisecond);

void BM_ArenaLogic(benchmark::State& state)
{
    if (Open() == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    ArenaWorld& world = *World();
    const long before = gAllocations.load();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        world.LogicFrame();
        seconds += ThreadCpuSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / n;
    state.counters["logic_ms"] = seconds / n * 1e3;
}
BENCHMARK(BM_ArenaLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
