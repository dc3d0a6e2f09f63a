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
    const GLsizei w = static_cast<GLsizei>(window.mWidth);
    const GLsizei h = static_cast<GLsizei>(window.mHeight);
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
}

void ApplyLetterbox(const Window& window)
{
    const Viewport& box = window.mLetterbox;
    const float w = box.mDimensions.x;
    const float h = box.mDimensions.y;
    const GLint x = static_cast<GLint>(window.mWidth / 2.0f + box.mPos.x - w / 2.0f);
    const GLint y = static_cast<GLint>(window.mHeight / 2.0f + box.mPos.y - h / 2.0f);
    glViewport(x, y, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glScissor(x, y, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
}

void Clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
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
