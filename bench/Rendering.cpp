// Game frames of N sprites through the real passes: gathering the visible cells, updating the visible
// renderables, drawing the space into its framebuffer, the composite and the letterboxed presentation.
//
// How the engine's own CPU time is told apart from the driver's: each iteration runs the same frame twice on
// the main thread and reads that thread's CPU clock around each run.
//   - frame_ms: with the context current, so every GL call reaches the driver (engine + driver). Mesa's
//     rasteriser threads are not counted, and glFinish runs outside the timed part.
//   - engine_ms: with no context current. The GL dispatch then sends every entry point to a no-op stub, so
//     what is left is the engine's work (gathering, the sort queue, matrices, uniform lookups on the engine
//     side, the loops) plus a few nanoseconds of dispatch per call, which is counted against the engine.
//   - driver_ms = frame_ms - engine_ms.
// The engine reads no GL result in a steady frame (sizes, programs and locations it checks are its own
// records), so both runs take the same paths.
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/Sprite.h"
#include "graphics/TextureDevice.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double ThreadCpuSeconds()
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

// A hidden window with a 3.3 core context and the render manager built from the shipped shaders.
Context* Open()
{
    static Context context;
    static bool tried = false;
    if (tried)
        return context.mContext != nullptr ? &context : nullptr;
    tried = true;
    std::filesystem::current_path(std::filesystem::path(TARKEL_SOURCE_DIR) / "bench");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context.mWindow = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (context.mWindow == nullptr)
        return nullptr;
    context.mContext = SDL_GL_CreateContext(context.mWindow);
    if (context.mContext == nullptr)
        return nullptr;
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
        return nullptr;
    Window& window = *(*GameClass::GetInstance())->mWindow;
    window.mHandle = context.mWindow;
    window.SetSize(kWidth, kHeight);
    RenderProperties::Get().mMaxHeight = 1000;
    if (!(*RenderManager::GetInstance())->Initialize())
        return nullptr;
    return &context;
}

// One space with its own framebuffer, its camera, and N white sprites scattered over the view; every
// fourth one goes through the sort queue.
class SpriteLevel
{
public:
    explicit SpriteLevel(int count)
    {
        const unsigned char white[4] = {255, 255, 255, 255};
        mWhite.mPayload =
            new Texture{TextureDevice::Current().CreateImageTexture(white, 1, 1, 4, true, true), 1, 1};
        (*GameClass::GetInstance())->mSpaces = &mList;
        mSpace = new Space("Main");
        mList.mSpaces.push_back(mSpace);

        mCameraObject.mSceneSpace = "Main";
        mCameraObject.mSpace = mSpace;
        mCamera = new CameraComp();
        mCamera->mViewSize = {kWidth, kHeight};
        mCameraObject.AttachComponent(mCamera);
        (*SpacePartitioning::GetInstance())->mCameras[mSpace].push_back(mCamera);
        mCamera->Initialize();

        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-kWidth / 2.0f, kWidth / 2.0f);
        std::uniform_real_distribution<float> y(-kHeight / 2.0f, kHeight / 2.0f);
        for (int i = 0; i < count; ++i)
        {
            auto* object = new GameObject();
            object->mSceneSpace = "Main";
            object->mPosition = {x(random), y(random)};
            object->mScale = {32, 32};
            auto* sprite = new Sprite();
            sprite->mTexture = &mWhite;
            sprite->mModColor = {0.5f, 0.8f, 1.0f, 1.0f};
            sprite->mbPartiallyVisible = i % 4 == 0;
            object->AttachComponent(sprite);
            mSpace->AddObject(object);
            object->Initialize();
        }
    }
    ~SpriteLevel()
    {
        mCamera->Shutdown();
        (*SpacePartitioning::GetInstance())->mCameras.clear();
        mSpace->mFrameBuffer.Delete();
        mList.mFrameBuffer.Delete();
        mList.DeleteSpaces();
        (*GameClass::GetInstance())->mSpaces = nullptr;
        TextureDevice::Current().DeleteTexture(mWhite.mPayload->mId);
    }
    void Frame()
    {
        RenderManager& render = **RenderManager::GetInstance();
        render.Update();
        render.UpdateRenderables();
        render.PresentGameFrame(&mList);
    }

private:
    SpaceList mList;
    Space* mSpace = nullptr;
    GameObject mCameraObject;
    CameraComp* mCamera = nullptr;
    TResource<Texture> mWhite{"white"};
};

void BM_SpriteFrame(benchmark::State& state)
{
    Context* context = Open();
    if (context == nullptr)
    {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    SpriteLevel level(static_cast<int>(state.range(0)));
    // Warm up: framebuffers created, scratch vectors grown.
    for (int i = 0; i < 3; ++i)
        level.Frame();
    glFinish();

    double frame = 0.0;
    double engine = 0.0;
    for (auto _ : state)
    {
        double start = ThreadCpuSeconds();
        level.Frame();
        frame += ThreadCpuSeconds() - start;
        state.PauseTiming();
        glFinish();
        SDL_GL_MakeCurrent(context->mWindow, nullptr);
        state.ResumeTiming();
        start = ThreadCpuSeconds();
        level.Frame();
        engine += ThreadCpuSeconds() - start;
        state.PauseTiming();
        SDL_GL_MakeCurrent(context->mWindow, context->mContext);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["driver_ms"] = (frame - engine) / n * 1e3;
}
BENCHMARK(BM_SpriteFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
