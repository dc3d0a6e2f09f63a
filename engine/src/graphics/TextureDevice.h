#pragma once

#include <cstdint>

// The GL calls of texture resources (images and font glyphs), kept behind one interface so resource code
// runs and tests without a context. The default device talks to OpenGL on the main thread.
class TextureDevice
{
public:
    virtual ~TextureDevice() = default;

    // A 2D texture from tightly packed rows: RGB when channels is 3, RGBA when it is 4. Null pixels (a file
    // that did not decode) give a texture object without an image. Mipmaps follow an uploaded image.
    virtual std::uint32_t CreateImageTexture(const unsigned char* pixels, int width, int height, int channels,
                                             bool nearest, bool clampToEdge) = 0;
    // A single-channel (red) glyph bitmap, clamped to the edge, linear filtering.
    virtual std::uint32_t CreateGlyphTexture(const unsigned char* bitmap, int width, int rows) = 0;
    virtual void DeleteTexture(std::uint32_t id) = 0;

    // The device in use; the OpenGL one unless a test installed another.
    static TextureDevice& Current();
    // Null restores the OpenGL device. The caller keeps ownership.
    static void Install(TextureDevice* device);
};
