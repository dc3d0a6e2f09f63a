// An arena fight in the shipped world: the hero inside "closedarea1" with its four barriers up and their
// particle curtains running, 30 Galtzagorri with their whole state machines fighting him, and the Lamia's
// shots flying at him (one spawned every 20 frames, each living until it hits or its time is up). The
// hero cannot die, so the fight goes on. Measured as in HeroFrame.cpp: frame_ms with the driver, engine_ms
// with every GL call a no-op stub (the target: under 1 ms), and BM_ArenaLogic the gameplay part alone with
// its heap allocations per frame.
#include "BenchWorld.h"
#include "Engine.h"
#include "closedareas/ClosedAreas.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/ProjectileLogic.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kEnemies = 30;
constexpr int kShotEvery = 20;
constexpr Vec2 kHeroAt{-12900.0f, 0.0f};

bench::Context* Open()
{
    return bench::OpenGame(
        "tarkel-arena-bench-", kWidth, kHeight,
        {"..//Resources//Spine//Zodor/Zodor.anim", "..//Resources//Spine//Galtzagorri/Galtzagorri.anim"});
}

// The shipped world with the hero in the first arena, its barriers raised, and 30 Galtzagorri made from the
// arena's own.
class ArenaWorld
{
public:
    ArenaWorld() : mWorld(kHeroAt)
    {
        // The arenas' Galtzagorri are full records of the fragment: 30 of the first one, in a ring.
        std::ifstream file(fs::path(TARKEL_SOURCE_DIR) / "tools/world/arenas.json");
        const nlohmann::json fragment = nlohmann::json::parse(file);
        nlohmann::json galtza;
        for (const nlohmann::json& record : fragment["MainArea"])
            if (record["name"] == "ArenaGaltza1_1")
                galtza = record;
        Space* main = mWorld.mList.GetSpace("MainArea");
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
        bench::ShippedWorld::StartClock();
    }

    void Frame()
    {
        Prepare();
        Engine::RunFrame();
    }
    void LogicFrame()
    {
        Prepare();
        bench::ShippedWorld::RunLogic();
    }
    int Barriers() const
    {
        const GameObject* arena = mWorld.mList.FindObject("closedarea1");
        const ClosedAreas* area = arena != nullptr ? arena->GetComponent<ClosedAreas>() : nullptr;
        return area != nullptr ? static_cast<int>(area->mBarrierObjects.size()) : 0;
    }

private:
    // The hero stays alive and the Lamia keeps shooting.
    void Prepare()
    {
        if (mWorld.mHero != nullptr)
            if (Health* life = mWorld.mHero->GetComponent<Health>())
                life->mHitPoints = 100.0f;
        if (mFrames++ % kShotEvery != 0)
            return;
        auto* shot = new GameObject();
        shot->FromJson(mShot);
        mWorld.mList.GetSpace("MainArea")->AddObject(shot);
        shot->Initialize();
    }

    bench::ShippedWorld mWorld;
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
    bench::Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    ArenaWorld& world = *World();
    bench::TimeFrames(state, *context, [&world] { world.Frame(); });
    state.counters["objects"] = bench::ShippedWorld::ObjectsInView();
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
    const bench::LogicTimes times = bench::TimeLogic(state, [&world] { world.LogicFrame(); });
    state.counters["logic_ms"] = times.mSeconds / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_ArenaLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
