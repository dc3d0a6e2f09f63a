// Decoding cost of textures: per shipped file, and a folder of game-sized textures decoded on the loading
// pool against one thread. The program ends by printing the pool's speed-up over one thread.
#include "Singleton.h"
#include "graphics/TextureDevice.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/ThreadPool.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace
{
// Uploads go nowhere: the pool run measures decoding and the hand-over, not a GL driver.
class NullTextureDevice : public TextureDevice
{
public:
    std::uint32_t CreateImageTexture(const unsigned char*, int, int, int, bool, bool) override
    {
        // Ids are handed out from 1 upwards, since OpenGL reserves 0 for "no texture". The pixel
        // pointer is never read, so an upload costs one increment.
        return ++mId;
    }
    std::uint32_t CreateGlyphTexture(const unsigned char*, int, int) override { return ++mId; }
    void DeleteTexture(std::uint32_t) override {}

private:
    std::uint32_t mId = 0;
};

constexpr int kFolderTextureSize = 512;
// The folder grows with the pool, so the average share per worker is the same on any machine: 4
// workers get 32 files, 8 get 64.
constexpr int kTexturesPerWorker = 8;

std::filesystem::path gFolder;
std::vector<std::string> gFolderFiles;

// Gradients with a little noise, so the files compress like painted sprites rather than flat colour.
void WriteFolder()
{
    gFolder = std::filesystem::temp_directory_path() / "tarkel_bench_textures";
    std::filesystem::create_directories(gFolder);
    const int count = kTexturesPerWorker * static_cast<int>(ThreadPool::DefaultWorkerCount());
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kFolderTextureSize) * kFolderTextureSize * 4);
    // The fixed seed gives the same pixels on every run with the same file count. It is not reset
    // between textures, so the noise runs on from one file to the next.
    std::uint32_t seed = 12345;
    for (int n = 0; n < count; ++n)
    {
        for (int y = 0; y < kFolderTextureSize; ++y)
            for (int x = 0; x < kFolderTextureSize; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                // Four bytes per pixel, rows packed without padding: x = 2, y = 1 starts at byte
                // (512 + 2) * 4 = 2056.
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kFolderTextureSize + x) * 4];
                // The casts wrap at 256, so red ramps twice across the width, shifted by one pixel
                // per texture, and green ramps four times down the height.
                p[0] = static_cast<unsigned char>(x + n);
                p[1] = static_cast<unsigned char>(y * 2);
                // The shift keeps the top three bits of the seed, noise of 0 to 7: x = 5, y = 3
                // gives 6 plus noise, so 6 to 13.
                p[2] = static_cast<unsigned char>((x ^ y) + (seed >> 29));
                p[3] = static_cast<unsigned char>(x < 32 || y < 32 ? 0 : 255);
            }
        const std::string path = (gFolder / ("texture" + std::to_string(n) + ".png")).string();
        stbi_write_png(path.c_str(), kFolderTextureSize, kFolderTextureSize, 4, pixels.data(),
                       kFolderTextureSize * 4);
        gFolderFiles.push_back(path);
    }
}

void DecodeTexture(benchmark::State& state, const std::string& name)
{
    const std::string path = std::string(TARKEL_SOURCE_DIR "/Resources/Textures/") + name;
    for (auto _ : state)
    {
        DecodedImage image = TextureImporter::Decode(path);
        // Keeps the compiler from dropping a decode whose pixels are otherwise only checked and
        // freed.
        benchmark::DoNotOptimize(image.mPixels);
        if (image.mPixels == nullptr)
        {
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            state.SkipWithError("decode failed");
            break;
        }
        stbi_image_free(image.mPixels);
    }
}
BENCHMARK_CAPTURE(DecodeTexture, rgb_logo, std::string("Halvern_Logo.png"));
BENCHMARK_CAPTURE(DecodeTexture, grey_alpha_shadow, std::string("Shadow2.png"));
BENCHMARK_CAPTURE(DecodeTexture, rgba_face, std::string("HUD/BAR_Face_100.png"));

void DecodeFolderOneThread(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& path : gFolderFiles)
        {
            DecodedImage image = TextureImporter::DecodeFile(path);
            if (image.mPixels == nullptr)
            {
                state.SkipWithError("decode failed");
                // A break would leave only the loop over the files, so the function returns.
                return;
            }
            stbi_image_free(image.mPixels);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gFolderFiles.size()));
}
// Wall time, because the pool's decoding happens off the main thread, whose CPU time would miss
// it. Both folder benchmarks need the same unit, as main divides one time by the other.
BENCHMARK(DecodeFolderOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loading phase as the game runs it, less each task's 100 ms wait: the pool starts, every file is
// queued, and the main thread polls the loader until it ends and has destroyed the pool.
void DecodeFolderPool(benchmark::State& state)
{
    NullTextureDevice device;
    TextureDevice::Install(&device);
    // The tasks hold raw pointers to these resources. Each is allocated on its own and outlives
    // every iteration, so the pointers stay valid while images are in flight.
    std::vector<std::unique_ptr<TResource<Texture>>> handles;
    for (const std::string& path : gFolderFiles)
        handles.push_back(std::make_unique<TResource<Texture>>(path));
    for (auto _ : state)
    {
        // Fetched anew in each iteration, because the previous one destroyed the loader. This is
        // inside the timed part, so starting the pool counts.
        MultithreadedLoader& loader = **MultithreadedLoader::GetInstance();
        ThreadPool& pool = **ThreadPool::GetInstance();
        for (std::size_t i = 0; i < gFolderFiles.size(); ++i)
        {
            // Announced before the task is handed over, so no worker can push an image the loader
            // has not yet been told to expect.
            loader.TaskQueued();
            pool.AddTask(
                [&loader, path = gFolderFiles[i], handle = handles[i].get()]
                {
                    DecodedImage image = TextureImporter::DecodeFile(path);
                    image.mHandle = handle;
                    loader.Push(image);
                });
        }
        // Polls without sleeping, so the measured time is not rounded up to a sleep interval.
        while (!loader.Update())
        {
        }
        state.PauseTiming();
        DestroySingleton<MultithreadedLoader>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gFolderFiles.size()));
    state.counters["workers"] = ThreadPool::DefaultWorkerCount();
    // Released while the device is still installed, so a texture deletion this may trigger still
    // finds it. The device is then uninstalled before it goes out of scope.
    handles.clear();
    TextureDevice::Install(nullptr);
}
BENCHMARK(DecodeFolderPool)->Unit(benchmark::kMillisecond)->UseRealTime();

// Console output as usual, keeping the real time of each run for the closing comparison.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                mRealTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Keyed by the bare function name, without the "/real_time" suffix that UseRealTime adds to
    // the printed name; main looks the two folder runs up this way. With repetitions, the last one
    // stays.
    std::map<std::string, double> mRealTime;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TextureImporter::PrepareDecoder();
    // Has to come before the benchmarks run, as both folder benchmarks take their work from the
    // list it fills.
    WriteFolder();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(gFolder);

    const auto one = reporter.mRealTime.find("DecodeFolderOneThread");
    const auto pool = reporter.mRealTime.find("DecodeFolderPool");
    // A benchmark that was filtered out or failed has no entry, and then no comparison is printed.
    if (one != reporter.mRealTime.end() && pool != reporter.mRealTime.end() && pool->second > 0.0)
    {
        const int workers = static_cast<int>(ThreadPool::DefaultWorkerCount());
        // For example, 80 ms on one thread and 16 ms on 8 workers give 5.0, above the target of
        // 0.5 * 8 = 4.0. Missing the target changes only the printed text, not the exit code.
        const double speedUp = one->second / pool->second;
        std::printf("Folder of %zu textures (%dx%d RGBA): one thread %.2f ms, pool of %d workers %.2f ms, "
                    "speed-up %.2f (target %.1f)%s\n",
                    gFolderFiles.size(), kFolderTextureSize, kFolderTextureSize, one->second, workers,
                    pool->second, speedUp, 0.5 * workers, speedUp >= 0.5 * workers ? "" : " BELOW TARGET");
    }
    return 0;
}
