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
#include "BenchWindow.h"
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

// A hidden window with a 3.3 core context and the render manager built from the shipped shaders.
bench::Context* Open()
{
    static bench::Context context;
    static bool tried = false;
    if (tried)
        return context.mContext != nullptr ? &context : nullptr;
    tried = true;
    std::filesystem::current_path(std::filesystem::path(TARKEL_SOURCE_DIR) / "bench");
    if (!bench::OpenWindow(context, kWidth, kHeight, SDL_INIT_VIDEO))
        return nullptr;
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
    bench::Context* context = Open();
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

    bench::TimeFrames(state, *context, [&level] { level.Frame(); });
}
BENCHMARK(BM_SpriteFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
