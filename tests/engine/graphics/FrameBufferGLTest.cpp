/*
 * Checks the life of a FrameBuffer against a real OpenGL context: creation on the first Bind,
 * reuse at an unchanged size, re-creation after a size change, and deletion. Each test compares
 * the object's fields with what OpenGL reports for the bound framebuffer and its textures, and the
 * tests that draw also read pixels back. Bind leaves the target bound, so the status queries,
 * clears and reads that follow act on it. Each test calls Delete itself while the context is still
 * current.
 */
#include "common/GLContext.h"
#include "graphics/FrameBuffer.h"

#include <GL/glew.h>

namespace
{
// Leaves no 2D texture bound on the active unit, so a caller that still needs one must bind it
// again.
GLint TextureLevel(GLuint texture, GLenum what)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// Zero means the window's own framebuffer.
GLint BoundFrameBuffer()
{
    GLint id = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &id);
    return id;
}

// The clear fills the whole bound framebuffer whatever the viewport is, since OpenGL limits it by
// the scissor box only.
void ClearTo(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

using FrameBufferGLTest = GLTest;
} // namespace

TEST_F(FrameBufferGLTest, FirstBindCreatesACompleteTargetOfTheWindowSize)
{
    FrameBuffer target;
    target.Bind(160.0f, 90.0f);
    ASSERT_TRUE(target.IsCreated());
    EXPECT_EQ(BoundFrameBuffer(), GLint(target.mFBO));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(target.mWidth, 160.0f);
    EXPECT_EQ(target.mHeight, 90.0f);
    for (GLuint texture : {target.mColorTexture, target.mDepthStencilTexture})
    {
        EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_WIDTH), 160);
        EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_HEIGHT), 90);
    }
    EXPECT_EQ(TextureLevel(target.mDepthStencilTexture, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH24_STENCIL8);
    GLint stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    EXPECT_EQ(stencilBits, 8);

    glViewport(0, 0, 160, 90);
    ClearTo(1.0f, 0.5f, 0.0f, 1.0f);
    // Both extreme corners and the centre are read. Green 0.5 becomes 127.5 of 255, which may
    // round either way, hence Near instead of equality.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{159, 89}, std::pair{80, 45}})
        EXPECT_TRUE(GLContext::ReadPixel(x, y).Near({255, 128, 0, 255})) << GLContext::ReadPixel(x, y);
    target.Delete();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FrameBufferGLTest, BindAtTheSameSizeKeepsTheTargetAndItsPicture)
{
    FrameBuffer target;
    target.Bind(64.0f, 64.0f);
    const GLuint fbo = target.mFBO, color = target.mColorTexture;
    glViewport(0, 0, 64, 64);
    ClearTo(0.0f, 1.0f, 0.0f, 1.0f);
    // With the window bound in between, the second Bind has to bind the target again for the read
    // below to find green.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    target.Bind(64.0f, 64.0f);
    EXPECT_EQ(target.mFBO, fbo);
    EXPECT_EQ(target.mColorTexture, color);
    // Green survives only if the second Bind neither recreated nor cleared the target.
    EXPECT_EQ(GLContext::ReadPixel(10, 10), (RGBA8{0, 255, 0, 255}));
    target.Delete();
}

TEST_F(FrameBufferGLTest, SizeChangeRecreatesTheTargetAtItsNextBind)
{
    FrameBuffer target;
    target.Bind(160.0f, 90.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The window grew; a fractional size is cut to whole pixels for the textures.
    target.Bind(200.9f, 100.5f);
    // The fields keep the fractional size as requested; only the textures are cut, to 200 x 100.
    EXPECT_EQ(target.mWidth, 200.9f);
    EXPECT_EQ(target.mHeight, 100.5f);
    EXPECT_EQ(BoundFrameBuffer(), GLint(target.mFBO));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    for (GLuint texture : {target.mColorTexture, target.mDepthStencilTexture})
    {
        EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_WIDTH), 200);
        EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_HEIGHT), 100);
    }
    glViewport(0, 0, 200, 100);
    ClearTo(0.0f, 0.0f, 1.0f, 1.0f);
    // This last pixel lies outside the old 160 x 90 area, so it can only come from the new
    // textures.
    EXPECT_EQ(GLContext::ReadPixel(199, 99), (RGBA8{0, 0, 255, 255}));
    target.Delete();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FrameBufferGLTest, DeleteLeavesNoObjectBehind)
{
    FrameBuffer target;
    target.Bind(32.0f, 32.0f);
    // The names are copied first so that OpenGL can still be asked about them after Delete.
    const GLuint fbo = target.mFBO, color = target.mColorTexture, depth = target.mDepthStencilTexture;
    target.Delete();
    EXPECT_EQ(BoundFrameBuffer(), 0);
    EXPECT_FALSE(glIsFramebuffer(fbo));
    EXPECT_FALSE(glIsTexture(color));
    EXPECT_FALSE(glIsTexture(depth));
    EXPECT_FALSE(target.IsCreated());
    // Deleting a target that is already gone must raise no OpenGL error.
    target.Delete();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
