// The shipped world's real frame in each of its zones, in the order a player meets them: the world level
// "LevelWithSpaces" loaded as the game loads it, the hero carried along the road in steps of a few hundred
// units (his camera with him), so streaming reads every cell a walk would read and the cells stay, as they
// do in the game. At each step the frames run until every cell asked for is built (waiting on the reader,
// never on the clock) and the camera has come to rest; in the zone, a few seconds of frames let its enemies
// wake and come for him (he cannot fall) before the whole engine frame (Engine::RunFrame) is timed.
//
// Measured as in HeroFrame.cpp: each iteration runs one frame with the GL context current (frame_ms: the
// engine and the driver) and one with none current, where every GL entry point is a no-op stub (engine_ms:
// the engine's own CPU time, the target being under 1 ms in every zone). An arena is timed with its fight
// running and then won before the hero walks on, as a player leaves it: its guards and witch brought to no
// health, so their own death states run and count the kills, and the frames run until the arena has taken
// its barriers down and its enemies are gone. The final battle is timed with its fight running.
// allocs_per_frame counts the heap allocations of both. A line per zone is printed once all have run:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_ZoneFrame
#include "BenchWorld.h"
#include "Engine.h"
#include "GameObject.h"
#include "closedareas/ClosedAreas.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/CameraComp.h"
#include "level/space/Space.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"
#include "sorginalogic/SorginaLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// The longest stride between two placements: under a third of the camera's view, so no cell is skipped.
constexpr float kStep = 600.0f;
constexpr int kFramesTimed = 100;

struct Zone
{
    const char* mName;
    const char* mKey; // the benchmark's name
    Vec2 mAt;
    // Frames in the zone before it is timed: enemies waking and closing in, an arena shutting, the boss
    // rising and his witches taking their posts.
    int mWarmFrames;
    // The hero gets here by the teleport, landing at its spawn point, not on foot.
    bool mbTeleported;
    // The arena object of a zone that is an arena, won before the hero walks on.
    const char* mArena = nullptr;
};

constexpr Vec2 kTeleportLanding{-23059.0f, 3500.0f};
const Zone kZones[] = {
    {"village", "village", {0.0f, 0.0f}, 180, false},
    {"forest road", "forest_road", {-5000.0f, 0.0f}, 180, false},
    {"lake", "lake", {-10000.0f, -3500.0f}, 180, false},
    {"cliffs", "cliffs", {-10000.0f, 3500.0f}, 180, false},
    {"arena 1", "arena_1", {-13000.0f, 0.0f}, 240, false, "closedarea1"},
    {"arena 2", "arena_2", {-16000.0f, 2500.0f}, 240, false, "closedarea2"},
    {"arena 3", "arena_3", {-16000.0f, -2500.0f}, 240, false, "closedarea3"},
    {"teleport", "teleport", {-19000.0f, 0.0f}, 180, false},
    {"final battle", "final_battle", {-23059.0f, 6000.0f}, 60 * 16, true},
};
constexpr int kZoneCount = static_cast<int>(sizeof(kZones) / sizeof(kZones[0]));

// Arenas that did not open within the frames allowed (none, when the game's win path works).
int gArenasLeftClosed = 0;

bench::Context* Open()
{
    return bench::OpenGame("tarkel-zone-bench-", kWidth, kHeight, {});
}

// The shipped world and the hero's journey through it.
class ZoneWorld
{
public:
    ZoneWorld() : mWorld(kZones[0].mAt) { bench::ShippedWorld::StartClock(); }

    // Walks (or is carried) through every zone up to the given one, each warmed as if it were timed, so a
    // zone run alone finds the world as the run of all zones does.
    void Reach(int zone)
    {
        while (mReached < zone)
        {
            if (kZones[mReached].mArena != nullptr)
                WinArena(kZones[mReached].mArena);
            const Zone& next = kZones[++mReached];
            if (next.mbTeleported)
                Place(kTeleportLanding);
            WalkTo(next.mAt);
            for (int i = 0; i < next.mWarmFrames; ++i)
                Frame();
            glFinish();
        }
    }

    void Frame()
    {
        KeepAlive();
        Engine::RunFrame();
    }

    // Cells asked for and not built at the last frame's end; none once a zone has settled.
    static std::size_t CellsInFlight() { return (*SpacePartitioning::GetInstance())->CellsInFlight(); }

private:
    // Half the side of the square, about an arena's object, that its barriers enclose (with a margin).
    static constexpr float kArenaReach = 1200.0f;
    // Frames allowed for a won arena to open; far more than its death animations and one second take.
    static constexpr int kMaxWinFrames = 60 * 60;

    // Ends the arena's fight as the game ends it and runs the frames until its barriers are down and its
    // enemies (killed again each frame, the ones its witch summons meanwhile too) have left the world.
    void WinArena(const char* name)
    {
        GameObject* area = mWorld.mList.FindObject(name);
        const ClosedAreas* arena = area != nullptr ? area->GetComponent<ClosedAreas>() : nullptr;
        if (arena == nullptr)
        {
            ++gArenasLeftClosed;
            return;
        }
        const Vec2 centre = area->mPosition;
        for (int frame = 0; frame < kMaxWinFrames; ++frame)
        {
            const bool enemies = KillEnemiesAround(centre);
            const bool barriers =
                std::any_of(arena->mBarrierObjects.begin(), arena->mBarrierObjects.end(),
                            [](const ObjectHandle& handle) { return handle.Get() != nullptr; });
            if (arena->IsCompleted() && !barriers && !enemies)
                return;
            Frame();
        }
        ++gArenasLeftClosed;
    }

    // Brings every guard and witch about the centre to no health; true while any is still in the world.
    bool KillEnemiesAround(Vec2 centre)
    {
        Space* space = mWorld.mList.GetSpace("MainArea");
        if (space == nullptr)
            return false;
        bool any = false;
        for (auto& [origin, cell] : space->mCells)
            for (GameObject* object : cell.mObjects)
            {
                if (object == nullptr || object->mbPendingDestroy)
                    continue;
                const Vec2 d = object->mPosition - centre;
                if (std::abs(d.x) > kArenaReach || std::abs(d.y) > kArenaReach)
                    continue;
                if (object->GetComponent<GaltzagorriLogic>() == nullptr &&
                    object->GetComponent<SorginaLogic>() == nullptr)
                    continue;
                any = true;
                if (Health* health = object->GetComponent<Health>())
                    health->mHitPoints = 0.0f;
            }
        return any;
    }

    void KeepAlive()
    {
        if (GameObject* hero = mWorld.mList.FindObject("player"))
            if (Health* health = hero->GetComponent<Health>())
            {
                health->mbInvulnerable = true;
                health->mHitPoints = 100.0f;
            }
    }

    GameObject* Hero() { return mWorld.mList.FindObject("player"); }
    GameObject* Camera()
    {
        SpacePartitioning& grid = **SpacePartitioning::GetInstance();
        const CameraComp* camera = grid.GetCamera(mWorld.mList.GetSpace("MainArea"));
        return camera != nullptr ? camera->GetOwner() : nullptr;
    }

    // The hero and his camera put down at a point, as the teleport carries them; then the frames run
    // until the cells that came into view are built and the camera (easing towards him or a joint) rests.
    void Place(Vec2 at)
    {
        if (GameObject* hero = Hero())
        {
            hero->UpdateCell(hero->mPosition, at);
            hero->mPosition = at;
        }
        if (GameObject* camera = Camera())
            camera->mPosition = at;
        Settle();
    }

    void WalkTo(Vec2 target)
    {
        const GameObject* hero = Hero();
        if (hero == nullptr)
            return;
        const Vec2 from = hero->mPosition;
        const float dx = target.x - from.x;
        const float dy = target.y - from.y;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / kStep)));
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Place({from.x + dx * t, from.y + dy * t});
        }
    }

    void Settle()
    {
        SpacePartitioning& grid = **SpacePartitioning::GetInstance();
        Vec2 last{1e30f, 1e30f};
        for (int frame = 0; frame < 60 * 30; ++frame)
        {
            Frame();
            const GameObject* camera = Camera();
            const Vec2 at = camera != nullptr ? camera->mPosition : Vec2{};
            const bool resting = std::abs(at.x - last.x) < 0.5f && std::abs(at.y - last.y) < 0.5f;
            last = at;
            if (grid.CellsInFlight() == 0 && resting)
                return;
            // The worker's reads are waited for, so the frames that follow only build.
            grid.WaitForReads();
        }
    }

    bench::ShippedWorld mWorld;
    int mReached = 0;
};

// A failed check is printed (by the engine) and counted, and the run goes on: no box waits for a click.
int gAssertions = 0;
AssertAnswer CountAssertion(const char*)
{
    ++gAssertions;
    return AssertAnswer::Ignore;
}

ZoneWorld* World()
{
    static ZoneWorld* world = nullptr;
    if (world == nullptr)
    {
        SetAssertDialogHandler(&CountAssertion);
        std::srand(23);
        world = new ZoneWorld();
        for (int i = 0; i < kZones[0].mWarmFrames; ++i)
            world->Frame();
        glFinish();
    }
    return world;
}

struct ZoneFigures
{
    bool mbRun = false;
    double mEngineMs = 0.0;
    double mFrameMs = 0.0;
    double mAllocations = 0.0;
    int mObjects = 0;
    std::size_t mCellsInFlight = 0;
};
ZoneFigures gFigures[kZoneCount];

void BM_ZoneFrame(benchmark::State& state, int zone)
{
    bench::Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    ZoneWorld& world = *World();
    world.Reach(zone);
    const long before = gAllocations.load();
    const bench::FrameTimes times = bench::TimeFrames(state, *context, [&world] { world.Frame(); });
    const double n = static_cast<double>(state.iterations());
    ZoneFigures& figures = gFigures[zone];
    figures.mbRun = true;
    figures.mEngineMs = times.mEngine / n * 1e3;
    figures.mFrameMs = times.mFrame / n * 1e3;
    figures.mAllocations = static_cast<double>(gAllocations.load() - before) / (2.0 * n);
    figures.mObjects = bench::ShippedWorld::ObjectsInView();
    figures.mCellsInFlight = ZoneWorld::CellsInFlight();
    state.counters["allocs_per_frame"] = figures.mAllocations;
    state.counters["objects"] = figures.mObjects;
}
} // namespace

int main(int argc, char** argv)
{
    for (int zone = 0; zone < kZoneCount; ++zone)
        benchmark::RegisterBenchmark((std::string("BM_ZoneFrame/") + kZones[zone].mKey).c_str(), BM_ZoneFrame,
                                     zone)
            ->Iterations(kFramesTimed)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int zone = 0; zone < kZoneCount; ++zone)
    {
        const ZoneFigures& f = gFigures[zone];
        if (!f.mbRun)
            continue;
        std::printf("zone %s: engine %.3f ms/frame (%s 1 ms; %.2f ms with the driver, %d objects, %.1f "
                    "allocations/frame, %zu cells in flight)\n",
                    kZones[zone].mName, f.mEngineMs, f.mEngineMs < 1.0 ? "under" : "OVER", f.mFrameMs,
                    f.mObjects, f.mAllocations, f.mCellsInFlight);
    }
    if (gArenasLeftClosed > 0)
        std::printf("%d arenas did not open after their fight was won\n", gArenasLeftClosed);
    if (gAssertions > 0)
        std::printf("%d failed checks (see above)\n", gAssertions);
    return 0;
}
