// 200 Galtzagorri from the shipped archetype chasing the hero and crowding round him, headless: the hero
// with every combat state and his music, the fight world of the gameplay tests (its HUD, its sounds on the
// recording fake, its small Galtzagorri skeleton), on the real frame order. BM_FightStep times the four
// passes of a fight frame (physics, collisions, state machines, logic components) and reports them per
// frame and per enemy, with the heap allocations of a frame; BM_FightFrame times the whole engine frame.
// Once they crowd him each strike spawns the hero's hurt cry, an object made from its archetype, and those
// spawns are what the crowd allocates; BM_FightChase keeps them running at him from 1100 units out (put
// back on their ring every second), the chase alone. The hero cannot die, so the fight goes on as long as
// the benchmark runs.
#include "GameObject.h"
#include "LogicManager.h"
#include "common/FightWorld.h"
#include "logiccomponents/Health.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "statemachine/StateManager.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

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
            mImps.push_back(Load(GaltzagorriRecord("imp" + std::to_string(i),
                                                   {radius * std::cos(angle), radius * std::sin(angle)})));
            mRing.push_back(Vec2(1100.0f * std::cos(angle), 1100.0f * std::sin(angle)));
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
    // Every one back on the ring, at rest.
    void BackToTheRing()
    {
        for (std::size_t i = 0; i < mImps.size(); ++i)
        {
            mImps[i]->UpdateCell(mImps[i]->mPosition, mRing[i]);
            mImps[i]->mPosition = mRing[i];
            if (RigidBody* body = mImps[i]->GetComponent<RigidBody>())
                body->mVelocity = Vec2();
        }
    }

    std::vector<GameObject*> mImps;
    std::vector<Vec2> mRing;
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

// Times one call of the bench's step per iteration on this thread's CPU clock.
void TimeEach(benchmark::State& state, void (FightBench::*step)())
{
    FightBench& bench = *Bench();
    const long before = gAllocations.load();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        (bench.*step)();
        seconds += ThreadCpuSeconds() - start;
    }
    Report(state, seconds, gAllocations.load() - before);
}

void BM_FightStep(benchmark::State& state)
{
    TimeEach(state, &FightBench::Step);
}
BENCHMARK(BM_FightStep)->Unit(benchmark::kMicrosecond);

void BM_FightFrame(benchmark::State& state)
{
    TimeEach(state, &FightBench::Frame);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

void BM_FightChase(benchmark::State& state)
{
    FightBench& bench = *Bench();
    bench.BackToTheRing();
    bench.Step();
    long allocations = 0;
    double seconds = 0.0;
    int frame = 0;
    for (auto _ : state)
    {
        if (++frame % 60 == 0)
        {
            state.PauseTiming();
            bench.BackToTheRing();
            state.ResumeTiming();
        }
        const long before = gAllocations.load();
        const double start = ThreadCpuSeconds();
        bench.Step();
        seconds += ThreadCpuSeconds() - start;
        allocations += gAllocations.load() - before;
    }
    Report(state, seconds, allocations);
}
BENCHMARK(BM_FightChase)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
