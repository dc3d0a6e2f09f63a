// The skeleton component's frame: animation update and the vertex batches of 200 skeletons of 30 bones,
// one region attachment per bone. Reports microseconds per skeleton per frame and the allocations per frame
// once the batches are warm.

#include "graphics/spinecomp/SpineAnimation.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "graphics/Model.h"
#include "platform/skeleton/SkeletonJson.h"
#include "resourcemanager/SpineData.h"

#include "AllocationCounter.h"
#include "BenchSkeleton.h"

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

using bench::kAtlas;
using bench::kBones;
using bench::kSkeletons;
using bench::SkeletonJsonText;

// Batches are only built here; nothing reaches OpenGL.
void DrawNothing(SpineAnimation&, Texture*, ShaderProgram*) {}

void BM_UpdateAndBuildBatches(benchmark::State& state)
{
    // Held by a raw pointer until the handle below is made, so the failure path has to delete it
    // itself.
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
    // Dereferences the skeleton data, so it has to come after the null check.
    payload->stateData = std::make_unique<skel::AnimationStateData>(*payload->skelData);
    // The animations keep the address of this local. It is declared before them, so it is
    // destroyed after them.
    TResource<SpineData> handle("bench.anim", payload);

    std::vector<std::unique_ptr<SpineAnimation>> animations;
    for (int i = 0; i < kSkeletons; ++i)
    {
        auto animation = std::make_unique<SpineAnimation>();
        animation->mDrawBatch = &DrawNothing;
        animation->mSpineData = &handle;
        animation->mCurrentAnimation = "walk";
        animation->mbVisible = true;
        // Comes after the fields above are set and before the next line, which reaches the current
        // track through mAnimationState.
        animation->Initialize();
        // Spreads the skeletons along the animation, from 0 s for the first to about 2.59 s for
        // number 199.
        animation->mAnimationState->GetCurrent()->mTrackTime = 0.013f * i;
        animations.push_back(std::move(animation));
    }
    (*TimeManager::GetInstance())->mDeltaTime = 1.0 / 60.0;
    // The warm-up and the timed loop share this body, so the warm-up grows the same buffers the
    // measured frames use.
    auto frame = [&]
    {
        for (auto& animation : animations)
        {
            // Update runs first so that Draw builds its batches from this frame's pose.
            animation->Update();
            animation->Draw();
            // Makes the vertex data count as used, so the compiler cannot drop the work behind it.
            benchmark::DoNotOptimize(animation->mModel->VertexData());
        }
        benchmark::ClobberMemory();
    };
    // Has to stay ahead of the counter reading below, or the growth of the first frame would show
    // up in allocs_per_frame.
    frame(); // batches reach their size

    const long allocationsBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = gAllocations.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_skeleton"] = seconds * 1e6 / (frames * kSkeletons);
    // Only reported: a figure above zero does not fail this benchmark.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // Shut down by hand while the handle and its data still exist; the objects themselves are
    // freed when the vector goes out of scope.
    for (auto& animation : animations)
        animation->Shutdown();
}

BENCHMARK(BM_UpdateAndBuildBatches)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
