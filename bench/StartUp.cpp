// Start-up of the real game to the first frame of its title: build/tarkel on a scratch tree of the shipped
// Resources (every folder linked, the levels' working copy its own) whose Config.txt sets FAST_LOAD = 1 and
// STARTING_LEVEL = Testing, with sound on SDL's dummy driver. Run under an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_StartUp
//
// The clock starts before the fork and stops when the screen first shows the title: the loading screen is
// black but for its logo in the middle and the loading ring at the bottom right, the title is a painted
// picture to the window's edges, so the first frame whose top-left sky and bottom-left ground (inside the
// window, centred on the screen as the game places it) are both lit is the title's. The screen is read a
// few hundred pixels at a time, every 2 ms. Target: under 2 s. Prints a line per run and the median.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 900;
constexpr double kGiveUpSeconds = 60.0;

// The shipped configuration with the two settings the figure is defined for.
std::string StartUpConfig()
{
    std::ifstream in(fs::path(TARKEL_SOURCE_DIR) / "Resources" / "Config.txt");
    std::stringstream out;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("FAST_LOAD", 0) != 0 && line.rfind("STARTING_LEVEL", 0) != 0)
            out << line << "\n";
    out << "FAST_LOAD = 1\nSTARTING_LEVEL = Testing\n";
    return out.str();
}

// A scratch tree: Resources with every shipped entry linked but Config.txt (written) and the game's own
// run-time folders, a run folder beside it and a private runtime folder for the single-instance lock.
void MakeTree(const ScratchDir& root)
{
    const fs::path shipped = fs::path(TARKEL_SOURCE_DIR) / "Resources";
    fs::create_directories(root.Path() / "Resources");
    fs::create_directories(root.Path() / "run");
    fs::create_directories(root.Path() / "xdg");
    fs::permissions(root.Path() / "xdg", fs::perms::owner_all);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    {
        const std::string name = entry.path().filename().string();
        if (name != "Config.txt" && name != "CurrentGame" && name != "temp")
            fs::create_symlink(entry.path(), root.Path() / "Resources" / name);
    }
    root.WriteText("Resources/Config.txt", StartUpConfig());
}

// Mean of the red, green and blue sums over a rectangle of the screen.
double MeanLight(Display* display, int x, int y, int width, int height)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0.0;
    double sum = 0.0;
    for (int j = 0; j < height; j += 4)
        for (int i = 0; i < width; i += 4)
        {
            const unsigned long pixel = XGetPixel(image, i, j);
            sum += static_cast<double>((pixel >> 16) & 0xff) + static_cast<double>((pixel >> 8) & 0xff) +
                   static_cast<double>(pixel & 0xff);
        }
    XDestroyImage(image);
    return sum / ((width / 4) * (height / 4));
}

// Seconds from the fork to the first title frame on the screen, negative when it never came; and to the
// loading screen's first frame (its logo in the middle of the window).
double StartOnce(Display* display, std::string& errors, double& loadingScreen)
{
    ScratchDir root;
    MakeTree(root);
    const int left = (DisplayWidth(display, DefaultScreen(display)) - kWindowWidth) / 2;
    const int top = (DisplayHeight(display, DefaultScreen(display)) - kWindowHeight) / 2;
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + (root.Path() / "xdg").string(),
                                          "SDL_AUDIODRIVER=dummy"};
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Process game(TARKEL_EXE, (root.Path() / "run").string(), env, (root.Path() / "out.txt").string(),
                 (root.Path() / "err.txt").string());
    double seconds = -1.0;
    loadingScreen = -1.0;
    while (game.Running())
    {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed > kGiveUpSeconds)
            break;
        if (loadingScreen < 0.0 &&
            MeanLight(display, left + kWindowWidth / 2 - 100, top + kWindowHeight / 2 - 40, 200, 80) > 60.0)
            loadingScreen = elapsed;
        // The title's sky and ground, where the loading screen has only black.
        if (MeanLight(display, left + 20, top + 20, 280, 100) > 60.0 &&
            MeanLight(display, left + 20, top + kWindowHeight - 140, 280, 100) > 60.0)
        {
            seconds = elapsed;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    game.Signal(SIGTERM);
    game.Wait(30.0);
    errors = ReadWholeFile((root.Path() / "err.txt").string());
    return seconds;
}

std::vector<double> gRuns;
std::vector<double> gLoadingScreens;

void BM_StartUpToTitle(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
    {
        std::string errors;
        double loadingScreen = 0.0;
        const double seconds = StartOnce(display, errors, loadingScreen);
        if (seconds < 0.0)
        {
            std::fprintf(stderr, "the title never showed; the game wrote:\n%s\n", errors.c_str());
            state.SkipWithError("no title");
            break;
        }
        state.SetIterationTime(seconds);
        gRuns.push_back(seconds);
        gLoadingScreens.push_back(loadingScreen);
    }
    XCloseDisplay(display);
    if (!gRuns.empty())
    {
        std::vector<double> sorted = gRuns;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_s"] = sorted[sorted.size() / 2];
        state.counters["min_s"] = sorted.front();
        state.counters["max_s"] = sorted.back();
    }
}
BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::size_t i = 0; i < gRuns.size(); ++i)
        std::printf("start-up to the first frame of the title: %.2f s (the loading screen at %.2f s)\n",
                    gRuns[i], gLoadingScreens[i]);
    if (!gRuns.empty())
    {
        std::vector<double> sorted = gRuns;
        std::sort(sorted.begin(), sorted.end());
        std::printf("start-up to the title, median of %zu: %.2f s (%s 2 s; %.2f to %.2f s)\n", sorted.size(),
                    sorted[sorted.size() / 2], sorted[sorted.size() / 2] < 2.0 ? "under" : "OVER",
                    sorted.front(), sorted.back());
    }
    return 0;
}
