// Building game objects from a parsed document against parsing that document: creation should cost no
// more than the parse. Run with --benchmark_counters_tabular=true to see both side by side.

#include "Factory.h"
#include "GameObject.h"
#include "IComp.h"
#include "ILogic.h"
#include "serializer/JsonRead.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// At global scope: their registered names are the "_type" values of the document.
class BenchBody : public TComp<BenchBody, IComp>
{
public:
    void FromJson(const nlohmann::json& record) override
    {
        mMass = ReadFloat(record, "mMass");
        mVelocity.FromJson(Member(record, "mVelocity"));
    }
    // Compares types only, not the mass or the velocity.
    bool Equals(IComp* other) override { return IsSameType(other); }
    float mMass = 0.0f;
    Vec2 mVelocity;
};

// Derives from ILogic where BenchBody derives from IComp, so each object is built with one
// component of either kind. The document sets only its speed.
class BenchLogic : public TComp<BenchLogic, ILogic>
{
public:
    void Update() override {}
    void FromJson(const nlohmann::json& record) override { mSpeed = ReadFloat(record, "mSpeed"); }
    bool Equals(IComp* other) override { return IsSameType(other); }
    float mSpeed = 0.0f;
};

namespace
{
constexpr int kObjects = 10000;

// Built on the first call and kept, so both benchmarks work from the same text. They call it
// before their loops, which keeps the building out of the measured time.
const std::string& Document()
{
    static const std::string text = []
    {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < kObjects; ++i)
        {
            // Positions vary with the index: object 2 lies at (27, -14.5).
            objects.push_back(
                {{"name", "Object" + std::to_string(i)},
                 {"mPosition", {{"x", i * 13.5}, {"y", -i * 7.25}}},
                 {"mRotation", 0.5},
                 {"mScale", {{"x", 64.0}, {"y", 32.0}}},
                 {"mSortingPos", {{"x", 0.0}, {"y", -16.0}}},
                 {"mSceneSpace", "MainArea"},
                 {"Tag", 4},
                 {"Components",
                  {{{"_type", "BenchBody"}, {"mMass", 2.5}, {"mVelocity", {{"x", 1.0}, {"y", 0.0}}}},
                   {{"_type", "BenchLogic"}, {"mSpeed", 300.0}}}}});
        }
        return nlohmann::json{{"GameObjects", objects}}.dump(4);
    }();
    return text;
}

// The parsed tree is destroyed at the end of each iteration, so freeing it is part of the parse
// time.
void BM_ParseDocument(benchmark::State& state)
{
    const std::string& text = Document();
    for (auto _ : state)
    {
        nlohmann::json parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Parses once before the loop, so an iteration measures only allocating the objects and filling
// them from their records.
void BM_CreateObjects(benchmark::State& state)
{
    Factory& factory = **Factory::GetInstance();
    factory.Register<BenchBody>();
    factory.Register<BenchLogic>();
    const nlohmann::json parsed = nlohmann::json::parse(Document());
    // A reference into parsed, which therefore has to outlive the loop.
    const nlohmann::json& records = parsed["GameObjects"];
    std::vector<GameObject*> objects;
    // Room for every pointer up front, so the vector does not grow while the clock runs.
    objects.reserve(kObjects);
    for (auto _ : state)
    {
        for (const nlohmann::json& record : records)
        {
            auto* object = new GameObject();
            object->FromJson(record);
            objects.push_back(object);
        }
        state.PauseTiming();
        for (GameObject* object : objects)
            delete object;
        // clear keeps the capacity, so the reserve above serves every iteration.
        objects.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateObjects)->Unit(benchmark::kMillisecond);

// Prints creation time over parse time after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints the usual lines, then keeps the time of each benchmark, told apart by "Parse" or
    // "Create" in its name; renaming one would lose the ratio. With repetitions the last run wins.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // Passes over aggregates such as mean and median, which are not single runs.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // Time per iteration in the run's own unit, milliseconds for both because both are
            // registered with kMillisecond.
            const double perIteration = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("Parse") != std::string::npos)
                mParse = perIteration;
            else if (run.benchmark_name().find("Create") != std::string::npos)
                mCreate = perIteration;
        }
    }
    // Prints the ratio only when both were measured, so a filter that leaves one out prints none
    // and nothing is divided by zero. A parse of 40 ms and a creation of 30 ms give 0.75.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (mParse > 0.0 && mCreate > 0.0)
            std::printf("parse %.3f ms, creation %.3f ms, creation / parse = %.2f (target <= 1.0)\n", mParse,
                        mCreate, mCreate / mParse);
    }

private:
    double mParse = 0.0;
    double mCreate = 0.0;
};
} // namespace

// Written out in place of BENCHMARK_MAIN so that RatioReporter can be passed to the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
