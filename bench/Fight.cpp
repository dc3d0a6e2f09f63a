// 200 Galtzagorri from the shipped archetype chasing the hero and crowding round him, headless: the hero
// with every combat state and his music, the fight world of the gameplay tests (its HUD, its sounds on the
// recording fake, its small Galtzagorri skeleton), on the real frame order. BM_FightStep times the four
// passes of a fight frame (physics, collisions, state machines, logic components) and reports them per
// frame and per enemy, with the heap allocations of a frame; BM_FightFrame times the whole engine frame.
// The hero cannot die, so the fight goes on as long as the benchmark runs.
#include "GameObject.h"
#include "LogicManager.h"
#include "common/FightWorld.h"
#include "logiccomponents/Health.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "statemachine/StateManager.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
constexpr int kEnemies = 200;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class FightBench : public FightWorld
{
public:
    void TestBody() override {}

    void Open()
    {
        SetUp();
        std::srand(200);
        GameObject* hero = Load(HeroWithMusic({0, 0}));
        Health* health = hero->GetComponent<Health>();
        health->mMaxHitPoints = 1e9f;
        health->mHitPoints = 1e9f;
        // A ring 400 to 1000 units out: every one is within waking distance.
        for (int i = 0; i < kEnemies; ++i)
        {
            const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
            const float radius = 400.0f + 600.0f * static_cast<float>(std::rand() % 1000) / 1000.0f;
            Load(GaltzagorriRecord("imp" + std::to_string(i),
                                   {radius * std::cos(angle), radius * std::sin(angle)}));
        }
        // Woken, and the first have reached him.
        Frames(240);
    }
    void Close() { TearDown(); }

    void Step()
    {
        (*PhysicsSystem::GetInstance())->Update();
        (*CollisionSystem::GetInstance())->Update();
        (*StateManager::GetInstance())->Update();
        (*LogicManager::GetInstance())->Update();
    }
    void Frame() { Frames(1); }
};

FightBench* Bench()
{
    static FightBench* bench = nullptr;
    if (bench == nullptr)
    {
        bench = new FightBench();
        bench->Open();
    }
    return bench;
}

void Report(benchmark::State& state, double seconds, long allocations)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = seconds / n * 1e3;
    state.counters["us_per_enemy"] = seconds / n * 1e6 / kEnemies;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

void BM_FightStep(benchmark::State& state)
{
    FightBench& bench = *Bench();
    const long before = gAllocations.load();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        bench.Step();
        seconds += ThreadCpuSeconds() - start;
    }
    Report(state, seconds, gAllocations.load() - before);
}
BENCHMARK(BM_FightStep)->Unit(benchmark::kMicrosecond);

void BM_FightFrame(benchmark::State& state)
{
    FightBench& bench = *Bench();
    const long before = gAllocations.load();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        bench.Frame();
        seconds += ThreadCpuSeconds() - start;
    }
    Report(state, seconds, gAllocations.load() - before);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
