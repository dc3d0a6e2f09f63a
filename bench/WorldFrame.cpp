// The shipped world's frame ("LevelWithSpaces": its spaces and framebuffers, shadows, text, particles, the
// skeleton and the composite) drawn into a 1600 x 900 window and swapped, against the limit of software
// rendering on the same window: a frame that clears, draws one full-window textured quad and swaps.
// Target: world / limit at or under 2. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_WorldFrame
//
// Each iteration draws one world frame and one limit frame, each ended by glFinish so the rasteriser's
// threads are counted, and times both on the wall clock; the medians are reported (the machines are noisy,
// and a paired run keeps both frames under the same load). The time column is the world frame.
//
// Counters per world frame, from the GL calls the engine makes (counted by wrappers installed below):
//   draws          draw calls
//   state_changes  binds, enables, blend, depth and stencil settings, viewports, scissors, clear values and
//                  uniform uploads (uniforms also on their own)
//   queries        uniform-location lookups and state reads
//   passes         full-window passes: clears of the whole window and full-window screen quads
//   windows_written the pixels all draws wrote (samples that passed their tests) in window areas, from one
//                  frame traced before the timed ones; WORLD_FRAME_TRACE=1 lists each draw of it (target,
//                  program, texture, blend, depth and stencil tests, pixels) on the error stream
// and the CPU time per frame of all the process's threads (world_cpu_ms, limit_cpu_ms; the rasteriser's
// threads spin part of it away waiting) and of the main thread in the world frame (main_cpu_ms: the engine,
// the driver's binning and the copy of the swap).
//
// With WORLD_FRAME_OUTLINES=1 the hero is outlined through every other sprite of his space (OutlineTheHero).
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "common/ShippedWorld.h"
#include "graphics/FrameBuffer.h"
#include "graphics/GetOutlined.h"
#include "graphics/RenderManager.h"
#include "graphics/ScreenPass.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <vector>

namespace
{
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

struct Counts
{
    long mDraws = 0;
    long mStates = 0;
    long mUniforms = 0;
    long mQueries = 0;
    long mPasses = 0;
};
Counts gCounts;

// What the counting needs to know of the GL state.
GLuint gProgram = 0;
GLuint gScreenProgram = 0;
bool gScissorOn = false;
GLint gScissor[4] = {0, 0, kWidth, kHeight};
GLint gViewport[4] = {0, 0, kWidth, kHeight};

bool CoversWindow(const GLint box[4])
{
    return box[0] <= 0 && box[1] <= 0 && box[0] + box[2] >= kWidth && box[1] + box[3] >= kHeight;
}

enum class Kind
{
    Draw,
    State,
    Uniform,
    Query,
    Other
};

void Count(Kind kind)
{
    switch (kind)
    {
    case Kind::Draw:
        ++gCounts.mDraws;
        if (gProgram == gScreenProgram && CoversWindow(gViewport))
            ++gCounts.mPasses;
        break;
    case Kind::Uniform:
        ++gCounts.mUniforms;
        ++gCounts.mStates;
        break;
    case Kind::State:
        ++gCounts.mStates;
        break;
    case Kind::Query:
        ++gCounts.mQueries;
        break;
    case Kind::Other:
        break;
    }
}

template <typename T> T Real(const char* name)
{
    return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}

// The traced frame: each draw's target, program, texture, blend and depth state and the pixels it wrote
// (samples that passed its tests), so the fill of every pass can be read off.
struct Traced
{
    GLint mFramebuffer, mProgram, mTexture, mBlend, mDepth, mStencil;
    GLuint mQuery;
};
bool gTracing = false;
std::vector<Traced> gTrace;

GLint Get(GLenum what)
{
    static auto real = Real<void (*)(GLenum, GLint*)>("glGetIntegerv");
    GLint value = 0;
    real(what, &value);
    return value;
}

GLboolean On(GLenum cap)
{
    static auto real = Real<GLboolean (*)(GLenum)>("glIsEnabled");
    return real(cap);
}

void TraceBegin(Kind kind)
{
    if (!gTracing || kind != Kind::Draw)
        return;
    Traced t{Get(GL_DRAW_FRAMEBUFFER_BINDING),
             Get(GL_CURRENT_PROGRAM),
             Get(GL_TEXTURE_BINDING_2D),
             On(GL_BLEND),
             On(GL_DEPTH_TEST),
             On(GL_STENCIL_TEST),
             0};
    glGenQueries(1, &t.mQuery);
    glBeginQuery(GL_SAMPLES_PASSED, t.mQuery);
    gTrace.push_back(t);
}

void TraceEnd(Kind kind)
{
    if (gTracing && kind == Kind::Draw)
        glEndQuery(GL_SAMPLES_PASSED);
}

// The pixels the traced draws wrote; with print, each draw's line on the error stream.
double SumTrace(bool print)
{
    double total = 0.0;
    if (print)
        std::fprintf(stderr, "  fbo prog  tex blend depth stencil    pixels  windows\n");
    for (Traced& t : gTrace)
    {
        GLuint passed = 0;
        glGetQueryObjectuiv(t.mQuery, GL_QUERY_RESULT, &passed);
        glDeleteQueries(1, &t.mQuery);
        total += passed;
        if (print)
            std::fprintf(stderr, "%5d %4d %4d %5d %5d %7d %9u %8.3f\n", t.mFramebuffer, t.mProgram,
                         t.mTexture, t.mBlend, t.mDepth, t.mStencil, passed,
                         static_cast<double>(passed) / (kWidth * kHeight));
    }
    if (print)
        std::fprintf(stderr, "pixels written %.0f = %.3f windows in %zu draws\n", total,
                     total / (kWidth * kHeight), gTrace.size());
    gTrace.clear();
    return total;
}

void OnClear()
{
    if (!gScissorOn || CoversWindow(gScissor))
        ++gCounts.mPasses;
}

void OnEnable(GLenum cap, bool on)
{
    if (cap == GL_SCISSOR_TEST)
        gScissorOn = on;
}

void Record(GLint box[4], GLint x, GLint y, GLsizei w, GLsizei h)
{
    box[0] = x;
    box[1] = y;
    box[2] = w;
    box[3] = h;
}
} // namespace

// The OpenGL 1.1 entry points are plain library symbols: the engine, linked statically into this program,
// calls these definitions, which count and pass the call on.
#define COUNTED(kind, name, params, args, before)                                                            \
    extern "C" void name params                                                                              \
    {                                                                                                        \
        using Entry = void(*) params;                                                                        \
        static const Entry real = Real<Entry>(#name);                                                        \
        before;                                                                                              \
        Count(kind);                                                                                         \
        TraceBegin(kind);                                                                                    \
        real args;                                                                                           \
        TraceEnd(kind);                                                                                      \
    }

// clang-format off
COUNTED(Kind::Draw, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i), )
COUNTED(Kind::Draw, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c), )
COUNTED(Kind::Other, glClear, (GLbitfield mask), (mask), OnClear())
COUNTED(Kind::State, glBindTexture, (GLenum t, GLuint id), (t, id), )
COUNTED(Kind::State, glEnable, (GLenum cap), (cap), OnEnable(cap, true))
COUNTED(Kind::State, glDisable, (GLenum cap), (cap), OnEnable(cap, false))
COUNTED(Kind::State, glBlendFunc, (GLenum s, GLenum d), (s, d), )
COUNTED(Kind::State, glDepthFunc, (GLenum f), (f), )
COUNTED(Kind::State, glStencilFunc, (GLenum f, GLint r, GLuint m), (f, r, m), )
COUNTED(Kind::State, glStencilMask, (GLuint m), (m), )
COUNTED(Kind::State, glStencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c), )
COUNTED(Kind::State, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), )
COUNTED(Kind::State, glClearStencil, (GLint s), (s), )
COUNTED(Kind::State, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), Record(gViewport, x, y, w, h))
COUNTED(Kind::State, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), Record(gScissor, x, y, w, h))
COUNTED(Kind::Query, glGetIntegerv, (GLenum p, GLint* v), (p, v), )
// clang-format on

extern "C" GLboolean glIsEnabled(GLenum cap)
{
    static auto real = Real<GLboolean (*)(GLenum)>("glIsEnabled");
    Count(Kind::Query);
    return real(cap);
}

namespace
{
// The later entry points are GLEW's function pointers: each is swapped for a wrapper that counts and calls
// the driver's own.
template <auto Slot, Kind K> struct Hook;
template <typename R, typename... A, R (**Slot)(A...), Kind K> struct Hook<Slot, K>
{
    static inline R (*sReal)(A...) = nullptr;
    static R Call(A... args)
    {
        Count(K);
        if constexpr (K == Kind::Draw)
        {
            TraceBegin(K);
            sReal(args...);
            TraceEnd(K);
        }
        else
            return sReal(args...);
    }
    static void Install()
    {
        sReal = *Slot;
        *Slot = &Call;
    }
};

void UseProgramCounted(GLuint program)
{
    gProgram = program;
    Hook<&__glewUseProgram, Kind::State>::Call(program);
}

void InstallCounters()
{
    Hook<&__glewUseProgram, Kind::State>::Install();
    __glewUseProgram = &UseProgramCounted;
    Hook<&__glewBindVertexArray, Kind::State>::Install();
    Hook<&__glewBindBuffer, Kind::State>::Install();
    Hook<&__glewBindFramebuffer, Kind::State>::Install();
    Hook<&__glewActiveTexture, Kind::State>::Install();
    Hook<&__glewBlendEquation, Kind::State>::Install();
    Hook<&__glewUniform1i, Kind::Uniform>::Install();
    Hook<&__glewUniform1f, Kind::Uniform>::Install();
    Hook<&__glewUniform3f, Kind::Uniform>::Install();
    Hook<&__glewUniform4f, Kind::Uniform>::Install();
    Hook<&__glewUniformMatrix4fv, Kind::Uniform>::Install();
    Hook<&__glewGetUniformLocation, Kind::Query>::Install();
    Hook<&__glewDrawElementsInstanced, Kind::Draw>::Install();
}

struct Context
{
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    ShippedWorld mWorld;
    std::string mError;
};

// The hero seen through what covers him: "player" outlined, MainArea drawing outlines and every other
// sprite of it an emitter (more than the trees and houses that would be, so the pass's worst case).
void OutlineTheHero(SpaceList& spaces)
{
    Space* main = spaces.GetSpace("MainArea");
    GameObject* hero = main != nullptr ? main->FindObject("player") : nullptr;
    if (hero == nullptr)
        return;
    main->mbDrawOutlines = true;
    auto* outlined = new GetOutlined();
    hero->AttachComponent(outlined);
    outlined->Initialize();
    for (auto& [at, cell] : main->mCells)
        if (std::find(cell.mObjects.begin(), cell.mObjects.end(), hero) != cell.mObjects.end())
            cell.File(outlined);
    for (GameObject* object : main->mObjects)
        if (object != hero)
            if (Sprite* sprite = object->GetComponent<Sprite>())
                sprite->mbEmitOutline = true;
}

// A shown 1600 x 900 window with the context the game asks for, and the shipped world loaded into it.
Context* Open()
{
    static Context* context = nullptr;
    static bool tried = false;
    if (tried)
        return context;
    tried = true;
    static Context made;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    made.mWindow = SDL_CreateWindow("Tarkel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (made.mWindow == nullptr)
        return nullptr;
    made.mContext = SDL_GL_CreateContext(made.mWindow);
    if (made.mContext == nullptr)
        return nullptr;
    SDL_GL_SetSwapInterval(0);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
        return nullptr;
    InstallCounters();
    std::srand(17);
    if (!made.mWorld.Open(made.mWindow, kWidth, kHeight))
    {
        std::fprintf(stderr, "%s\n", made.mWorld.Error().c_str());
        return nullptr;
    }
    gScreenProgram = static_cast<GLuint>((*RenderManager::GetInstance())->mScreenQuadProgram->mId);
    if (std::getenv("WORLD_FRAME_OUTLINES") != nullptr)
        OutlineTheHero(*made.mWorld.Spaces());
    context = &made;
    return context;
}

// CPU time of every thread of the process: the rasteriser's threads included, and untouched by how much of
// the machine the other processes take.
double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor under any frame of this window: one clear, one full-window textured quad (texel for texel and
// with no depth or stencil test, the fastest way there is to fill the window from a texture), the swap.
void LimitFrame(Context& context, unsigned texture)
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    ScreenPass::BindDefaultFramebuffer();
    ScreenPass::ApplyWindowViewport(window);
    ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPass::SetBlending(false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    (*RenderManager::GetInstance())->DrawScreenQuad(texture);
    glEnable(GL_STENCIL_TEST);
    ScreenPass::SetBlending(true);
    SDL_GL_SwapWindow(context.mWindow);
    glFinish();
}

void BM_WorldFrame(benchmark::State& state)
{
    Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context or no world (run under xvfb-run)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr double kDt = 1.0 / 60.0;
    // Warm up: framebuffers made, cells streamed, the campfire burning, scratch vectors grown.
    for (int i = 0; i < 30; ++i)
    {
        context->mWorld.Frame(kDt);
        SDL_GL_SwapWindow(context->mWindow);
    }
    glFinish();
    // One frame traced: where the pixels go.
    gTracing = true;
    context->mWorld.Frame(kDt);
    gTracing = false;
    const double written = SumTrace(std::getenv("WORLD_FRAME_TRACE") != nullptr);
    SDL_GL_SwapWindow(context->mWindow);
    glFinish();
    // The limit's quad shows a window-sized picture of its own, so nothing of the world's targets is shared.
    FrameBuffer source;
    source.Bind(kWidth, kHeight);
    glClearColor(0.2f, 0.4f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const unsigned texture = source.mColorTexture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    std::vector<double> world;
    std::vector<double> limit;
    double mainCpu = 0.0;
    double worldCpu = 0.0;
    double limitCpu = 0.0;
    Counts perWorld;
    Counts perLimit;
    for (auto _ : state)
    {
        const Counts before = gCounts;
        const double c0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double m0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const Clock::time_point t0 = Clock::now();
        context->mWorld.Frame(kDt);
        SDL_GL_SwapWindow(context->mWindow);
        glFinish();
        const Clock::time_point t1 = Clock::now();
        const double c1 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - m0;
        const Counts middle = gCounts;
        LimitFrame(*context, texture);
        const Clock::time_point t2 = Clock::now();
        const double c2 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        worldCpu += c1 - c0;
        limitCpu += c2 - c1;
        const double w = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(w);
        world.push_back(w * 1e3);
        limit.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e3);
        perWorld = {middle.mDraws - before.mDraws, middle.mStates - before.mStates,
                    middle.mUniforms - before.mUniforms, middle.mQueries - before.mQueries,
                    middle.mPasses - before.mPasses};
        perLimit = {gCounts.mDraws - middle.mDraws, gCounts.mStates - middle.mStates,
                    gCounts.mUniforms - middle.mUniforms, gCounts.mQueries - middle.mQueries,
                    gCounts.mPasses - middle.mPasses};
    }
    source.Delete();
    const double worldMs = Median(world);
    const double limitMs = Median(limit);
    state.counters["world_ms"] = worldMs;
    state.counters["limit_ms"] = limitMs;
    state.counters["ratio"] = limitMs > 0.0 ? worldMs / limitMs : 0.0;
    const double n = static_cast<double>(state.iterations());
    state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
    state.counters["world_cpu_ms"] = worldCpu / n * 1e3;
    state.counters["limit_cpu_ms"] = limitCpu / n * 1e3;
    state.counters["draws"] = static_cast<double>(perWorld.mDraws);
    state.counters["state_changes"] = static_cast<double>(perWorld.mStates);
    state.counters["uniforms"] = static_cast<double>(perWorld.mUniforms);
    state.counters["queries"] = static_cast<double>(perWorld.mQueries);
    state.counters["passes"] = static_cast<double>(perWorld.mPasses);
    state.counters["windows_written"] = written / (kWidth * kHeight);
    state.counters["limit_passes"] = static_cast<double>(perLimit.mPasses);
}
BENCHMARK(BM_WorldFrame)->UseManualTime()->Iterations(150)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
