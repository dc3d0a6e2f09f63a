// The physics frame over a camera window of colliders: 200 dynamic and 2,000 static ones, and 2,000
// dynamic ones. Each timed step is what the game runs every frame: movement code pushes each body toward
// its walking velocity, the physics step moves the bodies, and the collision pass gathers the cells in
// range, tests, responds and delivers. Reports the CPU milliseconds per step (60 warm steps, then 300
// timed ones, as bench/collision-vs-box2d.sh runs the same scene in Box2D), the contacts per step and the
// allocations per step once warm: the pass itself allocates nothing; what remains is an object re-filed
// into a new grid cell and the first contact of an object, which gives its id an entry in the listener map.

#include "EventHub.h"
#include "GameObject.h"
#include "level/space/Space.h"
#include "physics/BoxCollider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace
{
Space* gSpace = nullptr;

constexpr int kWarmSteps = 60;
constexpr int kTimedSteps = 300;

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Colliders of all four shapes, 30 to 70 units, spread over a 1920 x 1080 camera's cells. The draws, in
// their order, are also those of the Box2D scene in ../shared/anchors/box2d/b2scene.cpp ("project" mode).
struct Scene
{
    struct Walker
    {
        RigidBody* mBody;
        Vec2 mForce;
    };

    Scene(int dynamicCount, int staticCount)
    {
        gSpace = new Space("Main");
        SetLevelSpaceLookup([](const std::string& name) { return name == "Main" ? gSpace : nullptr; });
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(-2400.0f, 2400.0f);
        std::uniform_real_distribution<float> y(-2400.0f, 2400.0f);
        std::uniform_real_distribution<float> size(30.0f, 70.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_int_distribution<int> shape(1, 4);
        for (int i = 0; i < dynamicCount + staticCount; ++i)
        {
            auto object = std::make_unique<GameObject>();
            object->mSceneSpace = "Main";
            object->mPosition = {x(rng), y(rng)};
            object->mScale = {size(rng), size(rng)};
            object->mRotation = angle(rng);
            auto* collider = static_cast<BoxCollider*>(object->AttachComponent(new BoxCollider()));
            collider->mCollisionShape = shape(rng);
            RigidBody* body = nullptr;
            if (i < dynamicCount)
            {
                body = static_cast<RigidBody*>(object->AttachComponent(new RigidBody()));
                body->mVelocity = {x(rng) * 0.05f, y(rng) * 0.05f};
            }
            gSpace->AddToGrid(object.get(), Space::CellOf(object->mPosition));
            object->Initialize();
            if (body != nullptr)
            {
                // The constant force whose damped step settles at the drawn velocity: v = (v + F w / 60)
                // 0.83.
                const float k = (1.0f - RigidBody::kDamping) / (RigidBody::kDamping * RigidBody::kStep);
                mWalkers.push_back({body, body->mVelocity * (k / body->mInvMass)});
            }
            mObjects.push_back(std::move(object));
        }
    }
    ~Scene()
    {
        mObjects.clear();
        SetLevelSpaceLookup(nullptr);
        delete gSpace;
        gSpace = nullptr;
        EventHub::Get().Clear();
    }

    void Step(CollisionSystem& system, CollisionSystem::ColliderCells& cells)
    {
        for (const Walker& walker : mWalkers)
            walker.mBody->mAcceleration += walker.mForce;
        (*PhysicsSystem::GetInstance())->Update();
        CollisionSystem::CellVectors& vectors = cells[gSpace];
        vectors.clear();
        // The cells of a 1920 x 1080 camera at the origin.
        CollisionSystem::GatherColliderCells(*gSpace, {-2500.0f, 0.0f}, {0.0f, -2500.0f}, vectors);
        system.Collide(cells);
        mContacts += system.mLastEventCount;
    }

    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<Walker> mWalkers;
    long mContacts = 0;
};

void BM_CollisionStep(benchmark::State& state)
{
    const int dynamicCount = static_cast<int>(state.range(0));
    const int staticCount = static_cast<int>(state.range(1));
    Scene scene(dynamicCount, staticCount);
    CollisionSystem& system = **CollisionSystem::GetInstance();
    system.Initialize();
    CollisionSystem::ColliderCells cells;
    for (int i = 0; i < kWarmSteps; ++i)
        scene.Step(system, cells);

    scene.mContacts = 0;
    const long allocationsBefore = gAllocations.load();
    const double start = CpuSeconds();
    for (auto _ : state)
    {
        scene.Step(system, cells);
        benchmark::ClobberMemory();
    }
    const double seconds = CpuSeconds() - start;
    const double steps = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_step"] = seconds * 1e3 / steps;
    state.counters["contacts_per_step"] = static_cast<double>(scene.mContacts) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(gAllocations.load() - allocationsBefore) / steps;
}

BENCHMARK(BM_CollisionStep)
    ->Args({200, 2000})
    ->Args({2000, 0})
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
