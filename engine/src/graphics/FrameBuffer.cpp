/*
 * Builds, binds and tears down an off-screen target whose colour and depth-stencil images are both
 * textures. A frame goes through Bind, which compares the requested size with the stored one and
 * runs Delete and then Create when they differ. The three object names are the shared state: zero
 * means no object, and both Delete and Bind decide by that. Create, Delete and Bind call OpenGL,
 * so they need a current context.
 */
#include "FrameBuffer.h"

#include "GLCheck.h"

#include <GL/glew.h>
#include <utility>

// The member initialisers have already zeroed this object, so the swap in the assignment leaves
// other empty.
FrameBuffer::FrameBuffer(FrameBuffer&& other) noexcept
{
    *this = std::move(other);
}

// Swapping hands this object's old target to other, so no OpenGL object is lost or deleted here.
FrameBuffer& FrameBuffer::operator=(FrameBuffer&& other) noexcept
{
    if (this != &other)
    {
        std::swap(mFBO, other.mFBO);
        std::swap(mColorTexture, other.mColorTexture);
        std::swap(mDepthStencilTexture, other.mDepthStencilTexture);
        std::swap(mWidth, other.mWidth);
        std::swap(mHeight, other.mHeight);
    }
    return *this;
}

void FrameBuffer::Create(float width, float height)
{
    glGenFramebuffers(1, &mFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, mFBO);
    mWidth = width;
    mHeight = height;
    const GLsizei w = static_cast<GLsizei>(width);
    const GLsizei h = static_cast<GLsizei>(height);

    glGenTextures(1, &mColorTexture);
    glBindTexture(GL_TEXTURE_2D, mColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Only level 0 exists, and OpenGL's default minifying filter needs mipmaps, so a filter
    // without them must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenTextures(1, &mDepthStencilTexture);
    glBindTexture(GL_TEXTURE_2D, mDepthStencilTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The framebuffer bound at the top is still bound, since binding textures does not change it.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColorTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, mDepthStencilTexture,
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        CheckGLError(__FILE__, __LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameBuffer::Delete()
{
    if (mFBO == 0 && mColorTexture == 0 && mDepthStencilTexture == 0)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (mFBO != 0)
        glDeleteFramebuffers(1, &mFBO);
    if (mColorTexture != 0)
        glDeleteTextures(1, &mColorTexture);
    if (mDepthStencilTexture != 0)
        glDeleteTextures(1, &mDepthStencilTexture);
    mFBO = mColorTexture = mDepthStencilTexture = 0;
}

void FrameBuffer::Bind(float windowWidth, float windowHeight)
{
    // The exact comparison works because Create stores the untruncated size: 800.5 makes a texture
    // 800 wide but matches 800.5 next time.
    if (mFBO == 0 || windowWidth != mWidth || windowHeight != mHeight)
    {
        // Create overwrites the names, so the old objects must be deleted first.
        Delete();
        Create(windowWidth, windowHeight);
    }
    CheckGLError(__FILE__, __LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, mFBO);
    CheckGLError(__FILE__, __LINE__);
}
