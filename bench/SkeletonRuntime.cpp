// Pose update and world vertices of many skeletons, as the skeleton component does them each frame:
// 200 skeletons of 30 bones, one region attachment per bone, every bone rotated, moved and scaled by
// the animation. Reports microseconds per skeleton per frame and checks the frame allocates nothing.

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonJson.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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
        instance.mState.SetAnimation(data->mAnimations.front(), true)->mTrackTime = 0.013f * i;
    }
    std::vector<float> vertices(kBones * 8);
    const float dt = 1.0f / 60.0f;

    const long allocationsBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (auto& instance : instances)
        {
            instance->mState.Update(dt);
            instance->mState.Apply(instance->mSkeleton);
            instance->mSkeleton.UpdateWorldTransform();
            float* out = vertices.data();
            for (const skel::Slot* slot : instance->mSkeleton.mDrawOrder)
            {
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
    state.counters["us_per_skeleton"] = seconds * 1e6 / (frames * kSkeletons);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (allocations != 0)
    {
        state.SkipWithError("the frame update allocated");
    }
}

BENCHMARK(BM_UpdateAndWorldVertices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
