/*
 * Gives each test a hidden window with the shared GL context current on it, and leaves mWorld for
 * the test to create.
 */
#include "common/ShippedWorldWindow.h"

#include "common/GLContext.h"

#include <GL/glew.h>
#include <SDL.h>

void ShippedWorldWindow::SetUp()
{
    ASSERT_TRUE(GLContext::Ensure()) << GLContext::Error();
    EngineFixture::SetUp();
    GLContext::ResetState();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    mHandle = SDL_CreateWindow("world", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(mHandle, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(mHandle, context), 0) << SDL_GetError();
}

void ShippedWorldWindow::TearDown()
{
    // The world goes first, because its Close needs the context that is released below.
    mWorld.reset();
    // No work may be left pending on a window that is about to go.
    glFinish();
    SDL_GL_MakeCurrent(nullptr, nullptr);
    if (mHandle != nullptr)
        SDL_DestroyWindow(mHandle);
    EngineFixture::TearDown();
}
