// One collision update over a camera window of colliders: 200 dynamic and 2,000 static ones, and 2,000
// dynamic ones. Each update gathers the cells in range and runs the whole pass, contacts, responses and
// delivery included. Reports microseconds per update and per dynamic collider, and the allocations per
// update once warm: the pass itself allocates nothing; what remains is an object re-filed into a new grid
// cell and the first contact of an object, which gives its id an entry in the listener map.

#include "EventHub.h"
#include "GameObject.h"
#include "level/space/Space.h"
#include "physics/BoxCollider.h"
#include "physics/CollisionSystem.h"
#include "physics/RigidBody.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace
{
Space* gSpace = nullptr;

// Colliders of all four shapes, 30 to 70 units, spread over a 1920 x 1080 camera's cells.
struct Scene
{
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
            if (i < dynamicCount)
            {
                auto* body = static_cast<RigidBody*>(object->AttachComponent(new RigidBody()));
                body->mVelocity = {x(rng) * 0.05f, y(rng) * 0.05f};
            }
            gSpace->AddToGrid(object.get(), Space::CellOf(object->mPosition));
            object->Initialize();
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
    std::vector<std::unique_ptr<GameObject>> mObjects;
};

void Update(CollisionSystem& system, CollisionSystem::ColliderCells& cells)
{
    CollisionSystem::CellVectors& vectors = cells[gSpace];
    vectors.clear();
    // The cells of a 1920 x 1080 camera at the origin.
    CollisionSystem::GatherColliderCells(*gSpace, {-2500.0f, 0.0f}, {0.0f, -2500.0f}, vectors);
    system.Collide(cells);
}

void BM_CollisionUpdate(benchmark::State& state)
{
    const int dynamicCount = static_cast<int>(state.range(0));
    const int staticCount = static_cast<int>(state.range(1));
    Scene scene(dynamicCount, staticCount);
    CollisionSystem& system = **CollisionSystem::GetInstance();
    system.Initialize();
    CollisionSystem::ColliderCells cells;
    // Warm: lists, events and listener entries reach their size.
    for (int i = 0; i < 3; ++i)
        Update(system, cells);

    const long allocationsBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        Update(system, cells);
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = gAllocations.load() - allocationsBefore;
    const double updates = static_cast<double>(state.iterations());
    state.counters["us_per_update"] = seconds * 1e6 / updates;
    state.counters["us_per_dynamic"] = seconds * 1e6 / (updates * dynamicCount);
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / updates;
}

BENCHMARK(BM_CollisionUpdate)->Args({200, 2000})->Args({2000, 0})->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
