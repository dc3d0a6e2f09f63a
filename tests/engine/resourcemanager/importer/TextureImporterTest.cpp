/*
 * Decodes small PNG files and inspects what reaches the fake device: channel count, row order,
 * filtering, and the flag that lets a texture be drawn without blending. Most tests call LoadNow,
 * which works at once and hands back a handle that the test deletes. The failure test goes through
 * the manager instead, where even a file that cannot be decoded gets a handle, with a texture of
 * size zero.
 */
#include "resourcemanager/importer/TextureImporter.h"

#include "engine/resourcemanager/ResourceFixture.h"

#include <filesystem>
#include <fstream>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <vector>

namespace
{
using TextureImporterTest = ResourceFixture;

// One kind of PNG and what should become of it: the channels in the file, the channels uploaded,
// and the expected opaque flag.
struct ChannelCase
{
    int mFileChannels;
    int mUploadChannels;
    bool mbOpaque; // the test pattern's alpha is below 255 in grey-alpha and RGBA files
};

// Expected bytes of decoded pixel (x, y): the file's rows come out flipped, grey goes to R, G and B, and
// a missing alpha is opaque.
unsigned char Expected(int fileChannels, int width, int height, int x, int y, int c)
{
    // Index of the pixel in the file, counted from its top row. For 3 by 2 pixels, decoded (0, 0)
    // gives (2 - 1 - 0) * 3 + 0 = 3, the first pixel of the file's second row.
    const int i = (height - 1 - y) * width + x;
    switch (fileChannels)
    {
    case 1:
        return c < 3 ? TestPngByte(i, 0) : 255;
    case 2:
        // In a grey-alpha file the second byte is the alpha, so it moves to channel 3.
        return c < 3 ? TestPngByte(i, 0) : TestPngByte(i, 1);
    case 3:
        return TestPngByte(i, c);
    default:
        return TestPngByte(i, c);
    }
}

TEST_F(TextureImporterTest, UploadsThreeChannelsAsRgbAndEverythingElseAsRgba)
{
    // Grey and grey-alpha files are widened to four channels; only a file with exactly three is
    // uploaded as RGB.
    const ChannelCase cases[] = {{1, 4, true}, {2, 4, false}, {3, 3, true}, {4, 4, false}};
    const int width = 3, height = 2;
    for (const ChannelCase& c : cases)
    {
        const std::string path =
            Png("c" + std::to_string(c.mFileChannels) + ".png", width, height, c.mFileChannels);
        // With no handle given, LoadNow makes one that the manager does not own, so each pass
        // deletes its own.
        TResource<Texture>* handle = TextureImporter::LoadNow(path, nullptr);
        const FakeTextureDevice::Image* image = mDevice.Find(handle->Get()->mId);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mChannels, c.mUploadChannels) << c.mFileChannels;
        EXPECT_EQ(handle->Get()->mWidth, width);
        EXPECT_EQ(handle->Get()->mHeight, height);
        EXPECT_EQ(handle->Get()->mbOpaque, c.mbOpaque) << c.mFileChannels;
        // Fixes the size before the loops index into the pixels: 3 * 2 * 4 = 24 bytes for RGBA, 18
        // for RGB.
        ASSERT_EQ(image->mPixels.size(), static_cast<std::size_t>(width * height * c.mUploadChannels));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int ch = 0; ch < c.mUploadChannels; ++ch)
                    EXPECT_EQ(image->mPixels[(y * width + x) * c.mUploadChannels + ch],
                              Expected(c.mFileChannels, width, height, x, y, ch))
                        << c.mFileChannels << " channels at " << x << "," << y << "," << ch;
        delete handle;
    }
}

// Opaque textures are drawn without blending: one translucent texel anywhere keeps the blending.
TEST_F(TextureImporterTest, AnRgbaImageIsOpaqueOnlyWhenEveryTexelIs)
{
    for (const bool lastTranslucent : {false, true})
    {
        // Twelve texels of four bytes, all 255. The last byte is the alpha of the last texel, and
        // 254 is the smallest step away from opaque.
        std::vector<unsigned char> rgba(4 * 3 * 4, 255);
        if (lastTranslucent)
            rgba.back() = 254;
        const std::string name = lastTranslucent ? "last.png" : "all.png";
        const std::filesystem::path file = mDir.Path() / "Resources" / name;
        std::filesystem::create_directories(file.parent_path());
        // The last argument is the row length in bytes, four texels of four bytes. The file is
        // written directly because the alpha must be chosen here.
        ASSERT_NE(stbi_write_png(file.string().c_str(), 4, 3, 4, rgba.data(), 4 * 4), 0);
        TResource<Texture>* handle = TextureImporter::LoadNow("..//Resources//" + name, nullptr);
        ASSERT_NE(handle->Get(), nullptr);
        EXPECT_EQ(handle->Get()->mbOpaque, !lastTranslucent) << name;
        delete handle;
    }
}

// "Shadow" may stand anywhere in the name but its case counts: "BigShadowLeft.png" gets nearest
// filtering and "shadow.png" does not.
TEST_F(TextureImporterTest, OnlyShadowInTheRightCaseGetsNearestFiltering)
{
    const struct
    {
        const char* mName;
        bool mNearest;
    } cases[] = {{"Shadow2.png", true}, {"BigShadowLeft.png", true}, {"shadow.png", false}, {"a.png", false}};
    for (const auto& c : cases)
    {
        TResource<Texture>* handle = TextureImporter::LoadNow(Png(c.mName), nullptr);
        const FakeTextureDevice::Image* image = mDevice.Find(handle->Get()->mId);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mNearest, c.mNearest) << c.mName;
        EXPECT_TRUE(image->mClampToEdge) << "the synchronous path clamps as the background one does";
        delete handle;
    }
}

// Each failure is reported with the path and the reason; a folder or a FIFO in the file's place is refused
// without blocking.
TEST_F(TextureImporterTest, AFileThatDoesNotDecodeKeepsItsHandleWithAnEmptyTexture)
{
    const std::string corrupt = Text("corrupt.png", "definitely not a png");
    const std::string truncated = "..//Resources//truncated.png";
    {
        const std::string whole = Png("whole.png", 8, 8, 4);
        std::ifstream in(mDir.Path() / "Resources/whole.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half of a real PNG still has the signature, so the type is recognised and decoding fails
        // later, for want of data. The corrupt file fails earlier, at the type.
        Text("truncated.png", bytes.substr(0, bytes.size() / 2));
    }
    std::filesystem::create_directories(mDir.Path() / "Resources/folder.png");
    // A FIFO without a writer would block a plain open, so the importer must refuse it by type
    // before reading.
    ASSERT_EQ(mkfifo((mDir.Path() / "Resources/fifo.png").c_str(), 0600), 0);
    const struct
    {
        std::string mPath;
        const char* mReason;
    } cases[] = {{corrupt, "unknown image type"},
                 {truncated, "outofdata"},
                 {"..//Resources//absent.png", "no such file"},
                 {"..//Resources//folder.png", "not a regular file (a folder)"},
                 {"..//Resources//fifo.png", "not a regular file (a FIFO)"}};
    for (const auto& c : cases)
    {
        int count = 0;
        testing::internal::CaptureStderr();
        IResource* handle = Manager().Load(&count, c.mPath);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error when loading texture from file: " + c.mPath + ": " + c.mReason + "\n");
        // The count tells how many textures were handled, not how many decoded, so a failure still
        // adds one.
        EXPECT_EQ(count, 1);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(Manager().FindResource(c.mPath), handle);
        const Texture* texture = static_cast<TResource<Texture>*>(handle)->Get();
        // A failed texture is an existing object with a device id and no pixels, so code that
        // holds the handle needs no null check for it.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->mWidth, 0);
        EXPECT_EQ(texture->mHeight, 0);
        const FakeTextureDevice::Image* image = mDevice.Find(texture->mId);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->mHadPixels);
    }
}

TEST_F(TextureImporterTest, LoadNowIntoAHandleReplacesItsTexture)
{
    const std::string path = Png("a.png", 2, 2);
    TResource<Texture>* handle = TextureImporter::LoadNow(path, nullptr);
    const std::uint32_t first = handle->Get()->mId;
    // The file changes under the same name, from 2 by 2 to 4 by 1 pixels, so the new width proves
    // that it was read again.
    WriteTestPng((mDir.Path() / "Resources/a.png").string(), 4, 1, 3);
    EXPECT_EQ(TextureImporter::LoadNow(path, handle), handle);
    EXPECT_EQ(handle->Get()->mWidth, 4);
    // The old image must be deleted on the device, or every reload would leave one behind; a
    // single image stays alive.
    EXPECT_EQ(mDevice.mLive.count(first), 0u);
    EXPECT_EQ(mDevice.mLive.size(), 1u);
    delete handle;
}
} // namespace
