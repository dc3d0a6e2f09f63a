/*
 * Keeps image uploads as records with their own copy of the bytes, while glyph uploads are just
 * counted. Both draw ids from one counter, so an id names one texture across the two kinds.
 * Deleting drops the id from the live set and appends it to a history; the image record stays and
 * can still be found.
 */
#include "common/FakeTextureDevice.h"

std::uint32_t FakeTextureDevice::CreateImageTexture(const unsigned char* pixels, int width, int height,
                                                    int channels, bool nearest, bool clampToEdge)
{
    Image image;
    image.mId = mNextId++;
    image.mWidth = width;
    image.mHeight = height;
    image.mChannels = channels;
    image.mNearest = nearest;
    image.mClampToEdge = clampToEdge;
    image.mHadPixels = pixels != nullptr;
    // Reading the whole buffer lets the sanitizer build catch an upload larger than the decoded image.
    if (pixels != nullptr)
        image.mPixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    mImages.push_back(image);
    mLive.insert(image.mId);
    return image.mId;
}

std::uint32_t FakeTextureDevice::CreateGlyphTexture(const unsigned char* bitmap, int width, int rows)
{
    if (bitmap != nullptr)
    {
        // Volatile keeps the compiler from dropping the reads, so an 8 x 10 glyph really touches
        // 80 bytes.
        volatile unsigned char sink = 0;
        for (int i = 0; i < width * rows; ++i)
            sink = sink + bitmap[i];
    }
    ++mGlyphs;
    mLive.insert(mNextId);
    return mNextId++;
}

void FakeTextureDevice::DeleteTexture(std::uint32_t id)
{
    mLive.erase(id);
    mDeleted.push_back(id);
}

const FakeTextureDevice::Image* FakeTextureDevice::Find(std::uint32_t id) const
{
    for (const Image& image : mImages)
        if (image.mId == id)
            return &image;
    // Glyph ids end here too, since glyphs leave no image record.
    return nullptr;
}
