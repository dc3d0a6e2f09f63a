// Pose update and world vertices of many skeletons, as the skeleton component does them each frame:
// 200 skeletons of 30 bones, one region attachment per bone, every bone rotated, moved and scaled by
// the animation. Reports microseconds per skeleton per frame and checks the frame allocates nothing.

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonJson.h"

#include "AllocationCounter.h"
#include "BenchSkeleton.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

using bench::kAtlas;
using bench::kBones;
using bench::kSkeletons;
using bench::SkeletonJsonText;

// A skeleton and the animation state that poses it, built from the same state data.
struct Instance
{
    explicit Instance(const skel::AnimationStateData& data) : mSkeleton(data.GetSkeletonData()), mState(data)
    {
    }
    skel::Skeleton mSkeleton;
    skel::AnimationState mState;
};

void BM_UpdateAndWorldVertices(benchmark::State& state)
{
    // Locals are destroyed in reverse order, so the instances go first, then the state data, the
    // skeleton data and the atlas they were built from. Keep the declarations in this order.
    auto atlas = skel::Atlas::Parse(kAtlas, "", nullptr, "bench.atlas");
    skel::SkeletonJson reader(*atlas);
    auto data = reader.ReadSkeletonData(SkeletonJsonText(), "bench.json");
    if (!data)
    {
        state.SkipWithError("skeleton did not load");
        return;
    }
    skel::AnimationStateData stateData(*data);
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < kSkeletons; ++i)
    {
        instances.push_back(std::make_unique<Instance>(stateData));
        Instance& instance = *instances.back();
        // Staggers the track times so the skeletons are not all in the same pose: instance 0
        // starts at 0 s, instance 100 at 1.3 s.
        instance.mState.SetAnimation(data->mAnimations.front(), true)->mTrackTime = 0.013f * i;
    }
    // Eight floats per bone, 240 for 30 bones. This is enough only while a skeleton has no more
    // region slots than bones, as the loop below does not check the end.
    std::vector<float> vertices(kBones * 8);
    const float dt = 1.0f / 60.0f;

    // Read after the setup, so loading and building the instances are not counted.
    const long allocationsBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (auto& instance : instances)
        {
            // The order matters: time advances, the pose is applied to the skeleton, and the world
            // transforms are brought up to date before the vertices are computed from the bones.
            instance->mState.Update(dt);
            instance->mState.Apply(instance->mSkeleton);
            instance->mSkeleton.UpdateWorldTransform();
            // Back to the start for each skeleton, so one buffer serves them all and the loop
            // needs no new memory.
            float* out = vertices.data();
            for (const skel::Slot* slot : instance->mSkeleton.mDrawOrder)
            {
                // Empty slots are passed over, and the type check is what makes the cast below
                // valid.
                if (slot->mAttachment && slot->mAttachment->mType == skel::AttachmentType::Region)
                {
                    static_cast<const skel::RegionAttachment*>(slot->mAttachment)
                        ->ComputeWorldVertices(*slot->mBone, out);
                    out += 8;
                }
            }
            benchmark::DoNotOptimize(vertices.data());
        }
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = gAllocations.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    // Time for one skeleton, while the benchmark's own time is for a frame of all of them: 0.5 s
    // over 100 frames of 200 skeletons gives 25.
    state.counters["us_per_skeleton"] = seconds * 1e6 / (frames * kSkeletons);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // A single allocation in the whole loop is enough to mark the run as failed.
    if (allocations != 0)
    {
        state.SkipWithError("the frame update allocated");
    }
}

BENCHMARK(BM_UpdateAndWorldVertices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
