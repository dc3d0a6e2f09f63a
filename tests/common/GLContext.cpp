/*
 * Holds one window and context for the whole test program in a single static State. Ensure creates
 * them when needed and makes them current again, Release gives them up, and the read and reset
 * helpers act on whichever context is current. GLTest::SetUp therefore calls Ensure before
 * ResetState.
 */
#include "GLContext.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cstdlib>

namespace
{
// Bounded: without a current context some drivers report an error on every call.
void DrainErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

struct State
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set before the attempt, so after a failure later tests get the stored error at once and SDL
    // is not started again for each of them.
    bool tried = false;
    std::string error;
};

State& Get()
{
    static State state;
    return state;
}

// On failure, whatever was already made stays in s, and Ensure deletes it.
bool Create(State& s)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        s.error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    // The attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    s.window = SDL_CreateWindow("gl_tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                GLContext::kWindowWidth, GLContext::kWindowHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s.window == nullptr)
    {
        s.error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr)
    {
        s.error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return false;
    }
    // glewInit looks up entry points through the current context, so this has to come first.
    SDL_GL_MakeCurrent(s.window, s.context);

    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // Under EGL (SDL's offscreen driver) GLEW answers "no GLX display" although every entry point loaded.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
    {
        s.error = std::string("glewInit: ") + reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
    }
    // One accepted result above is an error code, so a loaded function pointer is what proves that
    // GLEW did its work.
    if (glCreateProgram == nullptr)
    {
        s.error = "glewInit loaded no entry points";
        return false;
    }
    // glewInit itself leaves GL_INVALID_ENUM behind on core contexts.
    DrainErrors();
    return true;
}
} // namespace

bool RGBA8::Near(const RGBA8& o, int tolerance) const
{
    // The bytes are promoted to int before subtracting: 3 - 250 gives -247 and a distance of 247,
    // with no wrap-around.
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance && std::abs(a - o.a) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const RGBA8& p)
{
    // Without int() the stream would print the bytes as characters.
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

bool GLContext::Ensure()
{
    State& s = Get();
    // A test with a window of its own may have shut SDL down, taking ours with it: make a new one.
    if (s.context != nullptr && SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        // The handles are dropped without delete calls, because SDL's video system that they
        // belonged to is already down.
        s.context = nullptr;
        s.window = nullptr;
        s.tried = false;
    }
    if (!s.tried)
    {
        s.tried = true;
        if (!Create(s))
        {
            if (s.context != nullptr)
                SDL_GL_DeleteContext(s.context);
            if (s.window != nullptr)
                SDL_DestroyWindow(s.window);
            s.context = nullptr;
            s.window = nullptr;
        }
    }
    // A test with a context of its own may have left that one current.
    if (s.context != nullptr && SDL_GL_GetCurrentContext() != s.context)
        SDL_GL_MakeCurrent(s.window, s.context);
    return s.context != nullptr;
}

void GLContext::Release()
{
    State& s = Get();
    if (s.context != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        // glFinish acts on the current context, so ours is made current for it and then unbound
        // before it is deleted.
        SDL_GL_MakeCurrent(s.window, s.context);
        glFinish();
        SDL_GL_MakeCurrent(s.window, nullptr);
        SDL_GL_DeleteContext(s.context);
        SDL_DestroyWindow(s.window);
    }
    s.context = nullptr;
    s.window = nullptr;
    s.tried = false;
}

const std::string& GLContext::Error()
{
    return Get().error;
}

std::vector<RGBA8> GLContext::ReadPixels(int x, int y, int width, int height)
{
    // Row by row from y upwards: the pixel at (px, py) is at index (py - y) * width + (px - x).
    std::vector<RGBA8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

RGBA8 GLContext::ReadPixel(int x, int y)
{
    return ReadPixels(x, y, 1, 1).front();
}

void GLContext::ResetState()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    // Before the element buffer, whose binding belongs to the bound vertex array: unbinding it
    // earlier would strip the index buffer from a test's own array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so a mask left behind by one test would keep the next from
    // clearing its target.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    DrainErrors();
}

void GLTest::SetUp()
{
    // A failed assertion returns from here, so no GL function is called without a context.
    ASSERT_TRUE(GLContext::Ensure()) << GLContext::Error();
    GLContext::ResetState();
}
