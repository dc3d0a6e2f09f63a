#pragma once

// What the frame benchmarks share: the thread's CPU clock, a hidden window with a 3.3 core context, and the
// frame timed with and without the driver. Header only: every .cpp under bench/ is a benchmark program.

#include "GameClass.h"
#include "Window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ctime>

namespace bench
{
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Context
{
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// A hidden window with a 3.3 core context, made the game window's; false where there is no display.
inline bool OpenWindow(Context& context, int width, int height, Uint32 sdlFlags)
{
    if (SDL_Init(sdlFlags) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context.mWindow = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (context.mWindow == nullptr)
        return false;
    context.mContext = SDL_GL_CreateContext(context.mWindow);
    if (context.mContext == nullptr)
        return false;
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    Window& window = *(*GameClass::GetInstance())->mWindow;
    window.mHandle = context.mWindow;
    window.SetSize(width, height);
    return true;
}

struct FrameTimes
{
    double mFrame = 0.0;  // with the driver
    double mEngine = 0.0; // every GL call a no-op stub
    double mWarm = 0.0;   // a second frame without the driver, when asked for
};

// Each iteration runs one frame with the context current and one with none current, where every GL entry
// point is a no-op stub; with warm, a second frame without the context once the engine's data is back in
// the caches the rasteriser's threads took. Seconds of the thread's CPU time.
template <class Frame>
FrameTimes TimeFrames(benchmark::State& state, const Context& context, Frame frame, bool warm = false)
{
    FrameTimes times;
    for (auto _ : state)
    {
        double start = ThreadCpuSeconds();
        frame();
        times.mFrame += ThreadCpuSeconds() - start;
        state.PauseTiming();
        glFinish();
        SDL_GL_MakeCurrent(context.mWindow, nullptr);
        state.ResumeTiming();
        start = ThreadCpuSeconds();
        frame();
        times.mEngine += ThreadCpuSeconds() - start;
        if (warm)
        {
            start = ThreadCpuSeconds();
            frame();
            times.mWarm += ThreadCpuSeconds() - start;
        }
        state.PauseTiming();
        SDL_GL_MakeCurrent(context.mWindow, context.mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = times.mFrame / n * 1e3;
    state.counters["engine_ms"] = times.mEngine / n * 1e3;
    state.counters["driver_ms"] = (times.mFrame - times.mEngine) / n * 1e3;
    return times;
}

} // namespace bench
