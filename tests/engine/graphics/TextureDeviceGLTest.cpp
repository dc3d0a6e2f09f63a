/*
 * Uploads images, files and font glyphs through the texture device in a real GL context and asks
 * GL what arrived: sizes, formats, filters and pixels. The query helpers bind the texture they
 * look at and leave it bound. Image handles from the importer are deleted by the tests, while the
 * font stays with the resource manager, which the fixture destroys after each test.
 */
#include "Singleton.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "graphics/TextureDevice.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/Texture.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
class TextureDeviceGLTest : public GLTest
{
protected:
    void TearDown() override { DestroySingleton<ActualResourceManager>(); }

    static int Level0(std::uint32_t id, GLenum what)
    {
        glBindTexture(GL_TEXTURE_2D, id);
        // GL leaves the variable alone when a query fails, so -1 tells a failure from a real size
        // of 0.
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        return value;
    }
    static int Parameter(std::uint32_t id, GLenum what)
    {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
        return value;
    }
    // The caller passes the exact byte count, width times height times channels, since GL writes
    // the whole level without knowing the size of the buffer.
    static std::vector<unsigned char> ReadBack(std::uint32_t id, GLenum format, int bytes)
    {
        std::vector<unsigned char> pixels(bytes);
        glBindTexture(GL_TEXTURE_2D, id);
        // Without this, GL would pad each 9-byte row of a 3-pixel RGB image to 12 bytes and write
        // 33 bytes into a buffer of 27.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(TextureDeviceGLTest, RgbRowsOfOddWidthArriveUnpadded)
{
    // Under alignment 4 the second row would be read from byte 12 instead of 9, so the upload has
    // to set its own alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // whatever an earlier upload left
    std::vector<unsigned char> pixels(3 * 3 * 3);
    // The values run from 0 to 26 * 9 = 234 without repeating or overflowing, so a shifted row
    // cannot go unnoticed.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 9);
    const std::uint32_t id =
        TextureDevice::Current().CreateImageTexture(pixels.data(), 3, 3, 3, false, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ReadBack(id, GL_RGB, 27), pixels);
    EXPECT_EQ(Parameter(id, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Parameter(id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    TextureDevice::Current().DeleteTexture(id);
    EXPECT_EQ(glIsTexture(id), GL_FALSE);
}

TEST_F(TextureDeviceGLTest, GreyFilesUploadAsRgbaWithNearestFilteringForShadows)
{
    ScratchDir dir;
    const std::string path = (dir.Path() / "Shadow.png").string();
    WriteTestPng(path, 3, 1, 1);
    TResource<Texture>* handle = TextureImporter::LoadNow(path, nullptr);
    const Texture* texture = handle->Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Level0(texture->mId, GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(Level0(texture->mId, GL_TEXTURE_HEIGHT), 1);
    EXPECT_EQ(Parameter(texture->mId, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    const std::vector<unsigned char> rgba = ReadBack(texture->mId, GL_RGBA, 12);
    for (int i = 0; i < 3; ++i)
    {
        // The single grey channel is spread over the colour channels, and alpha, which the file
        // lacks, is filled with 255.
        EXPECT_EQ(rgba[i * 4 + 0], TestPngByte(i, 0));
        EXPECT_EQ(rgba[i * 4 + 2], TestPngByte(i, 0));
        EXPECT_EQ(rgba[i * 4 + 3], 255);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    delete handle;
}

TEST_F(TextureDeviceGLTest, AFileThatFailedGetsAnEmptyTextureObject)
{
    // Keeps any message about the missing file out of the test output; the capture must be ended
    // before another one starts.
    testing::internal::CaptureStderr();
    TResource<Texture>* handle = TextureImporter::LoadNow("/nonexistent/a.png", nullptr);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(handle->Get(), nullptr);
    // A failed load still yields a valid texture name, only without an image, so its width is 0
    // and binding it raises no GL error.
    EXPECT_EQ(glIsTexture(handle->Get()->mId), GL_TRUE);
    EXPECT_EQ(Level0(handle->Get()->mId, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    delete handle;
}

TEST_F(TextureDeviceGLTest, FontGlyphsBecomeRedTextures)
{
    ActualResourceManager& manager = **ActualResourceManager::GetInstance();
    // The manager keeps this handle, so it is not deleted here.
    auto* font = static_cast<TResource<Font>*>(
        manager.Load(nullptr, TARKEL_SOURCE_DIR "/Resources/Fonts/DejaVuSans.ttf"));
    ASSERT_NE(font, nullptr);
    const Glyph& a = font->Get()->at('A');
    EXPECT_EQ(Level0(a.mTextureId, GL_TEXTURE_WIDTH), static_cast<int>(a.mSizeX));
    EXPECT_EQ(Level0(a.mTextureId, GL_TEXTURE_HEIGHT), static_cast<int>(a.mSizeY));
    // One byte per pixel, which is why the read-back below needs just width times height bytes.
    EXPECT_EQ(Level0(a.mTextureId, GL_TEXTURE_INTERNAL_FORMAT), GL_RED);
    EXPECT_EQ(Parameter(a.mTextureId, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    const int bytes = static_cast<int>(a.mSizeX * a.mSizeY);
    const std::vector<unsigned char> red = ReadBack(a.mTextureId, GL_RED, bytes);
    int inked = 0;
    for (unsigned char v : red)
        inked += v > 128;
    // At least a tenth of the pixels above half intensity means the letter's shape arrived and not
    // a blank image.
    EXPECT_GT(inked, bytes / 10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
