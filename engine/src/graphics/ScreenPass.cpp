/*
 * Thin helpers over OpenGL state on the current context; each change applies at once and stays in
 * force until something else sets it.
 */
#include "graphics/ScreenPass.h"

#include "Window.h"

#include <GL/glew.h>

namespace ScreenPass
{
void BindDefaultFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ApplyWindowViewport(const Window& window)
{
    const Viewport whole{Vec2(0.0f, 0.0f), Vec2(window.mWidth, window.mHeight)};
    whole.Apply(window.mWidth, window.mHeight);
}

void ApplyLetterbox(const Window& window)
{
    window.mLetterbox.Apply(window.mWidth, window.mHeight);
}

void Clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    // Stencil contents are kept, and an enabled scissor test limits what is cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetBlending(bool on)
{
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}
} // namespace ScreenPass
