// The final fight at its busiest, on the shipped world level loaded as the game loads it: the hero on the
// altar, the boss at its post, its three witches at theirs, all three casting (shots, bombs, thunder) and the
// arena's waves coming, with the whole engine frame (Engine::RunFrame). The hero is made invulnerable so the
// fight goes on. As in HeroFrame.cpp, engine_ms is a frame run with no GL context current (every GL entry
// point a no-op stub): the engine's own CPU time; frame_ms adds the driver. BM_FinalFightLogic runs the
// gameplay part alone and counts its heap allocations per frame.
#include "BenchWorld.h"
#include "Engine.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "logiccomponents/Health.h"

#include <cstdlib>

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr Vec2 kAltar{-23059.0f, 6000.0f};

bench::Context* Open()
{
    return bench::OpenGame("tarkel-final-bench-", kWidth, kHeight, {});
}

// The shipped world with the hero on the altar, run until the fight is at its busiest.
class FinalFight
{
public:
    FinalFight() : mWorld(kAltar) { bench::ShippedWorld::StartClock(); }

    // Every witch casts and the waves run; the hero cannot fall. True once the boss is there.
    bool KeepBusy()
    {
        if (GameObject* hero = mWorld.mList.FindObject("player"))
            if (Health* health = hero->GetComponent<Health>())
            {
                health->mbInvulnerable = true;
                health->mHitPoints = 100.0f;
            }
        GameObject* boss = mWorld.mList.FindObject("Akerbeltz");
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
        bench::ShippedWorld::RunLogic();
    }
    int Count(const char* name) const
    {
        int count = 0;
        for (Space* space : mWorld.mList.mSpaces)
            for (GameObject* object : space->mObjects)
                count += object->mName == name;
        return count;
    }

private:
    bench::ShippedWorld mWorld;
};

FinalFight* Fight()
{
    static FinalFight* fight = nullptr;
    if (fight == nullptr)
    {
        std::srand(31);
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
    bench::Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    FinalFight& fight = *Fight();
    bench::TimeFrames(state, *context, [&fight] { fight.Frame(); });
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
    const bench::LogicTimes times = bench::TimeLogic(state, [&fight] { fight.LogicFrame(); });
    state.counters["logic_us"] = times.mSeconds / static_cast<double>(state.iterations()) * 1e6;
    Report(state, fight);
}
BENCHMARK(BM_FinalFightLogic)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
