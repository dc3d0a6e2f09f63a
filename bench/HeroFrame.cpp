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
#include "BenchWorld.h"
#include "Engine.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"

#include <nlohmann/json.hpp>
#include <random>

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kEnemies = 200;
constexpr Vec2 kHeroAt{1250.0f, 0.0f};

bench::Context* Open()
{
    return bench::OpenGame(
        "tarkel-hero-bench-", kWidth, kHeight,
        {"..//Resources//Spine//Zodor/Zodor.anim", "..//Resources//Spine//Galtzagorri/Galtzagorri.anim"});
}

// The shipped world level with 200 Galtzagorri around the hero, each facing him.
class HeroWorld
{
public:
    // The hero runs to and fro in the middle of a cell: crossing into a cell re-files him, which is the
    // grid's work, not his.
    HeroWorld() : mWorld(kHeroAt)
    {
        Space* main = mWorld.mList.GetSpace("MainArea");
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
        bench::ShippedWorld::StartClock();
    }

    // One frame; every second of frames the hero turns round, so he stays among the Galtzagorri.
    void Frame()
    {
        Turn();
        Engine::RunFrame();
    }
    void LogicFrame()
    {
        Turn();
        bench::ShippedWorld::RunLogic();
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

    bench::ShippedWorld mWorld;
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
    bench::Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    HeroWorld& world = *World();
    const bench::FrameTimes times = bench::TimeFrames(
        state, *context, [&world] { world.Frame(); }, true);
    const double n = static_cast<double>(state.iterations());
    const double objects = bench::ShippedWorld::ObjectsInView();
    state.counters["engine_warm_ms"] = times.mWarm / n * 1e3;
    state.counters["objects"] = objects;
    state.counters["engine_us_per_object"] = times.mEngine / n * 1e6 / objects;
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
    const bench::LogicTimes times = bench::TimeLogic(state, [&world] { world.LogicFrame(); });
    state.counters["us_per_object"] =
        times.mSeconds / static_cast<double>(state.iterations()) * 1e6 / bench::ShippedWorld::ObjectsInView();
}
BENCHMARK(BM_HeroLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
