/*
 * Checks that shutting the engine down frees textures while their OpenGL context is still current,
 * and drops the context afterwards. A real hidden SDL window supplies the context, and a fake
 * texture device notes the state of that context at the moment of a deletion.
 */
#include "Config.h"
#include "Engine.h"
#include "Window.h"
#include "common/FakeTextureDevice.h"
#include "common/ScratchDir.h"
#include "resourcemanager/ActualResourceManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// Notes whether the window's context was still current when each texture went.
class ContextCheckingDevice : public FakeTextureDevice
{
public:
    // The note is taken before the base class handles the deletion. The null test matters because
    // SDL reports a null current context when there is none, and two nulls would otherwise compare
    // as equal.
    void DeleteTexture(std::uint32_t id) override
    {
        mDeletedWithContext.push_back(mContext != nullptr && SDL_GL_GetCurrentContext() == mContext);
        FakeTextureDevice::DeleteTexture(id);
    }
    void* mContext = nullptr;
    std::vector<bool> mDeletedWithContext;
};

TEST(EngineShutdownGLTest, ReleasesGLObjectsBeforeTheContext)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Window window;
    window.mHandle = SDL_CreateWindow("Tarkel", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window.mHandle, nullptr) << SDL_GetError();
    window.mContext = SDL_GL_CreateContext(window.mHandle);
    ASSERT_NE(window.mContext, nullptr) << SDL_GetError();

    ContextCheckingDevice device;
    device.mContext = window.mContext;
    ScratchDir dir;
    const std::string png = (dir.Path() / "a.png").string();
    WriteTestPng(png, 2, 2, 4);
    FAST_LOAD = false;
    // Loading a texture gives Shutdown something to delete; without it the list of notes would
    // stay empty.
    ASSERT_NE((*ActualResourceManager::GetInstance())->Load(nullptr, png), nullptr);

    Engine::Shutdown(&window, nullptr);
    // One element that is true means exactly one texture was deleted, and that the context was
    // current then. A second deletion would fail as well.
    EXPECT_EQ(device.mDeletedWithContext, std::vector<bool>{true});
    EXPECT_EQ(window.mContext, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    // Shutdown cleared the context but the window handle is still destroyed here, before SDL
    // itself is closed.
    SDL_DestroyWindow(window.mHandle);
    SDL_Quit();
}
} // namespace
