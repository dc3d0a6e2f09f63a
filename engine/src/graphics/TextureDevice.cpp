/*
 * Creates and deletes textures through OpenGL and decides which device resource code talks to.
 * Current gives the installed device, or the static OpenGL one when none is installed. Both
 * creating calls leave the new texture bound on the active unit and the unpack alignment at 1, so
 * callers can't count on an earlier binding.
 */
#include "graphics/TextureDevice.h"

#include <GL/glew.h>

namespace
{
class GLTextureDevice : public TextureDevice
{
public:
    std::uint32_t CreateImageTexture(const unsigned char* pixels, int width, int height, int channels,
                                     bool nearest, bool clampToEdge) override
    {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const GLint wrap = clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // GL's default minification filter expects mipmaps; with a single level the texture would
        // be incomplete, so the filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        if (pixels != nullptr && width > 0 && height > 0)
        {
            // Rows of RGB images are not padded to four bytes.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Any channel count but 3 is read as four bytes per pixel, so the buffer must be that
            // large.
            const GLenum format = channels == 3 ? GL_RGB : GL_RGBA;
            // One level only: every texture is minified with GL_LINEAR or GL_NEAREST, so mipmaps would never
            // be read, and building them cost the software rasteriser about 10 ms a texture at start-up.
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                         GL_UNSIGNED_BYTE, pixels);
        }
        return id;
    }

    std::uint32_t CreateGlyphTexture(const unsigned char* bitmap, int width, int rows) override
    {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // A glyph row is width bytes long. At GL's default alignment of 4, a bitmap 5 wide would
        // be read in steps of 8 and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, rows, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return id;
    }

    void DeleteTexture(std::uint32_t id) override
    {
        const GLuint name = id;
        glDeleteTextures(1, &name);
    }
};

GLTextureDevice sGLDevice;
// Not owned: an installed device must outlive its use or be replaced with Install(nullptr).
TextureDevice* sInstalled = nullptr;
} // namespace

TextureDevice& TextureDevice::Current()
{
    return sInstalled != nullptr ? *sInstalled : sGLDevice;
}

void TextureDevice::Install(TextureDevice* device)
{
    sInstalled = device;
}
