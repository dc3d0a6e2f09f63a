// UpdateParticles over 100 systems holding 1000 live particles each: ageing, motion, fading and the
// respawn of the particles that die, in the steady state a level reaches.

#include "GameObject.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kSystems = 100;
constexpr int kPerSystem = 1000;

void BM_UpdateParticles(benchmark::State& state)
{
    std::srand(7);
    std::vector<GameObject*> objects;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
    {
        auto* object = new GameObject();
        object->mPosition = {static_cast<float>(i * 10), 0.0f};
        auto* system = new ParticleSystem();
        object->AttachComponent(system);
        system->maxParticles = kPerSystem;
        system->mShape = i % SHAPE_COUNT;
        system->mRadius = 40.0f;
        system->mFrame = {1.0f, 0.5f};
        system->mFillShape = (i % 2) == 0;
        system->Rotate_particles = (i % 3) == 0;
        system->rotation_speed = 0.01f;
        system->XStartVel = {-1.0f, 1.0f};
        system->XEndtVel = {-0.5f, 0.5f};
        system->YStartVel = {1.0f, 2.0f};
        system->YEndtVel = {0.0f, 0.5f};
        system->Slow_Down = (i % 4) == 0;
        system->mColorEnd = {1.0f, 0.5f, 0.0f, 0.0f};
        // A life of 1 s at 60 frames per second with 1000 slots: about 17 deaths and spawns per frame.
        system->minLife = 0.9f;
        system->maxLife = 1.1f;
        system->mEmitRate = kPerSystem;
        system->Initialize();
        system->UpdateParticles(1.0 / 60.0);
        system->mEmitRate = 20;
        objects.push_back(object);
        systems.push_back(system);
    }
    ParticleManager* manager = *ParticleManager::GetInstance();
    // Warm up into the steady state.
    for (int i = 0; i < 120; ++i)
        manager->UpdateAll(1.0 / 60.0);

    long long particles = 0;
    for (auto _ : state)
    {
        for (ParticleSystem* system : systems)
            particles += system->mLiveCount;
        manager->UpdateAll(1.0 / 60.0);
    }
    state.counters["ns_per_particle"] = benchmark::Counter(
        static_cast<double>(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["live"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
    for (GameObject* object : objects)
        delete object;
}
BENCHMARK(BM_UpdateParticles)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
