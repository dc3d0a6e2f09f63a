// The world's frame with the hero, his HUD and 200 Galtzagorri facing him through AnimationChange, all in
// view: the shipped level "LevelWithSpaces" loaded as the game loads it, the game's component and state
// lists, the camera director, and the whole engine frame (Engine::RunFrame) with the passes drawn into the
// hidden window. The hero runs left and right under arrow keys pushed as SDL events.
//
// The engine's own CPU time is told apart from the driver's as in Rendering.cpp: each iteration runs one
// frame with the context current (frame_ms: engine + driver) and one with no context current, where every
// GL entry point is a no-op stub (engine_ms); driver_ms is the difference. engine_warm_ms is a second frame
// without the context, once the engine's data is back in the caches the rasteriser's threads took.
// engine_us_per_object divides the engine's time by the objects in view. BM_HeroLogic runs the gameplay
// part alone (input, camera director, state machines, logic components) and counts its heap allocations
// per frame.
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
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include "AllocationCounter.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kEnemies = 200;
constexpr Vec2 kHeroAt{1250.0f, 0.0f};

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
        fs::temp_directory_path() / ("tarkel-hero-bench-" + std::to_string(getpid()));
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

// The shipped world level with 200 Galtzagorri around the hero, each facing him.
class HeroWorld
{
public:
    HeroWorld()
    {
        GameStateManager& states = **GameStateManager::GetInstance();
        states.AddLevel(LEVEL_GAME, &mLevel);
        states.SetStartLevel(LEVEL_GAME);
        CurrentLevelName = "LevelWithSpaces";
        (*GameClass::GetInstance())->mSpaces = &mList;
        (*Serializer::GetInstance())->LoadLevel(CurrentLevelName, &mList);
        mList.InitializeObjects();

        // The hero runs to and fro in the middle of a cell: crossing into a cell re-files him, which is the
        // grid's work, not his.
        if (GameObject* hero = mList.FindObject("player"))
        {
            hero->UpdateCell(hero->mPosition, kHeroAt);
            hero->mPosition = kHeroAt;
        }
        Space* main = mList.GetSpace("MainArea");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(kHeroAt.x - 800.0f, kHeroAt.x + 800.0f);
        std::uniform_real_distribution<float> y(-450.0f, 450.0f);
        for (int i = 0; i < kEnemies; ++i)
        {
            auto* enemy = new GameObject();
            enemy->FromJson({{"name", "Galtz"},
                             {"mPosition", {{"x", x(random)}, {"y", y(random)}}},
                             {"mRotation", 0},
                             {"mScale", {{"x", 120}, {"y", 120}}},
                             {"mSortingPos", {{"x", 0}, {"y", 0}}},
                             {"Tag", 0},
                             {"mSceneSpace", "MainArea"},
                             {"Components",
                              {{{"_type", "SpineAnimation"},
                                {"mAnimName", "..//Resources//Spine//Galtzagorri/Galtzagorri.anim"},
                                {"mCurrentAnimation", "Galtz_Run_S"},
                                {"mRelSize", {{"x", 1}, {"y", 1}}},
                                {"mRelSpeed", 1},
                                {"mbPause", false},
                                {"mbVisible", true}},
                               {{"_type", "AnimationChange"}}}}});
            main->AddObject(enemy);
            enemy->Initialize();
            enemy->GetComponent<AnimationChange>()->ChangeAnimation("Galtz_Run");
        }
        (*CameraLogic::GetInstance())->Initialize();
        TimeManager& time = **TimeManager::GetInstance();
        time.mbLimitFrames = false;
        time.mDeltaTime = 1.0 / 60.0;
    }
    ~HeroWorld()
    {
        (*GameClass::GetInstance())->mSpaces = nullptr;
        GameStateManager& states = **GameStateManager::GetInstance();
        states.mLevels.clear();
        states.mLevelIds.clear();
        states.mCurrentLevel = nullptr;
    }

    // One frame; every second of frames the hero turns round, so he stays among the Galtzagorri.
    void Frame()
    {
        Turn();
        Engine::RunFrame();
    }
    // The gameplay part of a frame alone: the input, the camera director, the state machines and the logic
    // components.
    void LogicFrame()
    {
        Turn();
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

private:
    // The arrow keys of the frame, as events for the frame's pump.
    void Turn()
    {
        if (mFrames++ % 60 != 0)
            return;
        Key(mbRight ? SDLK_RIGHT : SDLK_LEFT, false);
        mbRight = !mbRight;
        Key(mbRight ? SDLK_RIGHT : SDLK_LEFT, true);
    }
    static void Key(SDL_Keycode key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    PresentingLevel mLevel;
    SpaceList mList;
    int mFrames = 0;
    bool mbRight = false;
};

HeroWorld* World()
{
    static HeroWorld* world = nullptr;
    if (world == nullptr)
    {
        world = new HeroWorld();
        for (int i = 0; i < 120; ++i) // warm: cells read, batches grown, the hero running
            world->Frame();
        glFinish();
    }
    return world;
}

void BM_HeroWorldFrame(benchmark::State& state)
{
    Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    HeroWorld& world = *World();
    double frame = 0.0;
    double engine = 0.0;
    double warm = 0.0;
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
        // A second frame without the driver: the caches the rasteriser's threads took are the engine's
        // again.
        start = ThreadCpuSeconds();
        world.Frame();
        warm += ThreadCpuSeconds() - start;
        state.PauseTiming();
        SDL_GL_MakeCurrent(context->mWindow, context->mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const double objects = HeroWorld::ObjectsInView();
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["engine_warm_ms"] = warm / n * 1e3;
    state.counters["driver_ms"] = (frame - engine) / n * 1e3;
    state.counters["objects"] = objects;
    state.counters["engine_us_per_object"] = engine / n * 1e6 / objects;
}
BENCHMARK(BM_HeroWorldFrame)->Unit(benchmark::kMillisecond);

void BM_HeroLogic(benchmark::State& state)
{
    if (Open() == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    HeroWorld& world = *World();
    // A lap each way first: the cells he crosses have grown their lists.
    for (int i = 0; i < 240; ++i)
        world.LogicFrame();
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
    state.counters["us_per_object"] = seconds / n * 1e6 / HeroWorld::ObjectsInView();
}
BENCHMARK(BM_HeroLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
