// The skeleton component's frame: animation update and the vertex batches of 200 skeletons of 30 bones,
// one region attachment per bone. Reports microseconds per skeleton per frame and the allocations per frame
// once the batches are warm.

#include "graphics/spinecomp/SpineAnimation.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "graphics/Model.h"
#include "platform/skeleton/SkeletonJson.h"
#include "resourcemanager/SpineData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

std::atomic<long> gAllocations{0};

} // namespace

// Kept out of line so the compiler does not pair the inlined free with a built-in new.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr int kSkeletons = 200;
constexpr int kBones = 30;

const char* kAtlas = "page.png\nsize: 64,64\npart\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n";

std::string SkeletonJsonText()
{
    std::string bones = R"({"name": "b0"})";
    std::string slots;
    std::string attachments;
    std::string timelines;
    for (int i = 0; i < kBones; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        if (i > 0)
        {
            // A tree: each bone hangs off the one at half its index.
            bones += R"(, {"name": ")" + name + R"(", "parent": "b)" + std::to_string(i / 2) +
                     R"(", "x": 12, "rotation": 15})";
            slots += ", ";
            attachments += ", ";
            timelines += ", ";
        }
        slots += R"({"name": ")" + name + R"(", "bone": ")" + name + R"(", "attachment": "part"})";
        attachments += "\"" + name + R"(": {"part": {"width": 16, "height": 16}})";
        timelines += "\"" + name + R"(": {
            "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}, {"time": 1, "angle": 0}],
            "translate": [{"time": 0}, {"time": 0.5, "x": 3, "y": 2}, {"time": 1}],
            "scale": [{"time": 0}, {"time": 0.5, "x": 1.2, "y": 0.9, "curve": "stepped"}, {"time": 1}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": [{"name": "default",
        "attachments": {)" +
           attachments + R"(}}], "animations": {"walk": {"bones": {)" + timelines + "}}}}";
}

// Batches are only built here; nothing reaches OpenGL.
void DrawNothing(SpineAnimation&, Texture*, ShaderProgram*) {}

void BM_UpdateAndBuildBatches(benchmark::State& state)
{
    auto* payload = new SpineData();
    payload->atlas = skel::Atlas::Parse(kAtlas, "", nullptr, "bench.atlas");
    skel::SkeletonJson reader(*payload->atlas);
    payload->skelData = reader.ReadSkeletonData(SkeletonJsonText(), "bench.json");
    if (!payload->skelData)
    {
        state.SkipWithError("skeleton did not load");
        delete payload;
        return;
    }
    payload->stateData = std::make_unique<skel::AnimationStateData>(*payload->skelData);
    TResource<SpineData> handle("bench.anim", payload);

    std::vector<std::unique_ptr<SpineAnimation>> animations;
    for (int i = 0; i < kSkeletons; ++i)
    {
        auto animation = std::make_unique<SpineAnimation>();
        animation->mDrawBatch = &DrawNothing;
        animation->mSpineData = &handle;
        animation->mCurrentAnimation = "walk";
        animation->mbVisible = true;
        animation->Initialize();
        animation->mAnimationState->GetCurrent()->mTrackTime = 0.013f * i;
        animations.push_back(std::move(animation));
    }
    (*TimeManager::GetInstance())->mDeltaTime = 1.0 / 60.0;
    auto frame = [&]
    {
        for (auto& animation : animations)
        {
            animation->Update();
            animation->Draw();
            benchmark::DoNotOptimize(animation->mModel->VertexData());
        }
        benchmark::ClobberMemory();
    };
    frame(); // batches reach their size

    const long allocationsBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = gAllocations.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_skeleton"] = seconds * 1e6 / (frames * kSkeletons);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    for (auto& animation : animations)
        animation->Shutdown();
}

BENCHMARK(BM_UpdateAndBuildBatches)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
