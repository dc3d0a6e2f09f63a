// Time of one pair test (ns per test), with and without a contact, over pairs placed so that about half
// of them overlap, and of one ray against a turned box.

#include "physics/ShapeTests.h"
#include "physics/Ray.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

constexpr int kPairs = 256; // a power of two, stepped through with a mask

// Makes five draws in a fixed order: position x and y, size x and y, then angle. A braced list is
// evaluated left to right, so one seed gives one set of shapes.
ColliderShape MakeShape(CollisionShape shape, std::mt19937& rng)
{
    std::uniform_real_distribution<float> pos(-80.0f, 80.0f);
    std::uniform_real_distribution<float> size(20.0f, 100.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    ColliderShape s{shape, {pos(rng), pos(rng)}, {size(rng), size(rng)}, angle(rng)};
    // The second size is drawn and then overwritten, so a circle leaves the generator where any
    // other shape would.
    if (shape == CollisionShape::CIRCLE)
        s.mSize.y = s.mSize.x;
    return s;
}

struct PairSet
{
    std::vector<ColliderShape> a;
    std::vector<ColliderShape> b;
};

// With the seed fixed and the same draws for each kind, pair i has the same centres in every
// pairing; only the shapes differ.
PairSet MakePairs(CollisionShape first, CollisionShape second)
{
    std::mt19937 rng(1234);
    PairSet set;
    for (int i = 0; i < kPairs; ++i)
    {
        set.a.push_back(MakeShape(first, rng));
        set.b.push_back(MakeShape(second, rng));
    }
    return set;
}

void BM_PairTest(benchmark::State& state, CollisionShape first, CollisionShape second, bool withContact)
{
    const PairSet set = MakePairs(first, second);
    // Chosen once, before the loop, so the lookup is not timed. The kinds must be in the same
    // order as set.a and set.b.
    const ShapeTest test = SelectTest(static_cast<int>(first), static_cast<int>(second));
    int i = 0;
    int hits = 0;
    for (auto _ : state)
    {
        // Built even when no contact is asked for, so the two variants differ only in the pointer
        // passed.
        Contact contact;
        const bool hit = test(set.a[i], set.b[i], withContact ? &contact : nullptr);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(contact);
        hits += hit;
        // Wraps to the first pair: after 255, 256 & 255 is 0.
        i = (i + 1) & (kPairs - 1);
    }
    // Divided by the iteration count: 128 hits in 256 iterations show as 0.5.
    state.counters["hit_share"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_RayVsOrientedBox(benchmark::State& state)
{
    std::mt19937 rng(1234);
    std::vector<OrientedBox> boxes;
    for (int i = 0; i < kPairs; ++i)
        boxes.emplace_back(MakeShape(CollisionShape::OBB, rng));
    // Box centres have y between -80 and 80, so the ray starts at a lower y than each of them and
    // runs towards +y.
    const Vec2 origin{0.0f, -150.0f};
    const Vec2 direction{0.0f, 1.0f};
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(RayVsOrientedBox(origin, direction, boxes[i]));
        i = (i + 1) & (kPairs - 1);
    }
}

using S = CollisionShape;

// The last line has no semicolon because the use supplies it.
#define PAIR_BENCH(name, first, second)                                                                      \
    BENCHMARK_CAPTURE(BM_PairTest, name, first, second, true);                                               \
    BENCHMARK_CAPTURE(BM_PairTest, name##_NoContact, first, second, false)

PAIR_BENCH(AabbAabb, S::AABB, S::AABB);
PAIR_BENCH(CircleCircle, S::CIRCLE, S::CIRCLE);
PAIR_BENCH(AabbCircle, S::AABB, S::CIRCLE);
PAIR_BENCH(ObbObb, S::OBB, S::OBB);
PAIR_BENCH(AabbObb, S::AABB, S::OBB);
PAIR_BENCH(CircleObb, S::CIRCLE, S::OBB);
PAIR_BENCH(AabbEllipse, S::AABB, S::ELLIPSE);
PAIR_BENCH(ObbEllipse, S::OBB, S::ELLIPSE);
PAIR_BENCH(EllipseEllipse, S::ELLIPSE, S::ELLIPSE);
PAIR_BENCH(CircleEllipse, S::CIRCLE, S::ELLIPSE);
BENCHMARK(BM_RayVsOrientedBox);

} // namespace

BENCHMARK_MAIN();
