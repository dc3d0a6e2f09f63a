#pragma once

// An off-screen render target the size of the window: a framebuffer object with an RGBA colour texture and a
// DEPTH24_STENCIL8 depth-stencil texture.
//
// Nothing is made at construction: the first Bind creates the target at the window size it is given, and a
// later Bind with another size recreates it, so targets follow window resizes lazily and owners (spaces,
// space lists) can be built without a context.
struct FrameBuffer
{
    unsigned int mFBO = 0;
    unsigned int mColorTexture = 0;
    unsigned int mDepthStencilTexture = 0;
    // Window size in pixels when the target was created.
    float mWidth = 0.0f;
    float mHeight = 0.0f;

    FrameBuffer() = default;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    FrameBuffer(FrameBuffer&& other) noexcept;
    FrameBuffer& operator=(FrameBuffer&& other) noexcept;
    // Owners call Delete while the context is current; the destructor leaves OpenGL alone.
    ~FrameBuffer() = default;

    // Creates the three objects at the given window size (truncated to whole pixels); leaves framebuffer 0
    // bound.
    void Create(float width, float height);
    // Binds framebuffer 0 and deletes the target; nothing happens when it was never created.
    void Delete();
    // Binds the target, creating it first when it does not exist or its size is not the window's.
    void Bind(float windowWidth, float windowHeight);

    bool IsCreated() const { return mFBO != 0; }
};
