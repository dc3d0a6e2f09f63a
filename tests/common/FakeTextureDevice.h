/*
 * A test creates the device, runs code that uploads through the installed TextureDevice, then
 * reads the public records. Ids start at 1, which leaves 0 free.
 */
#pragma once

#include "graphics/TextureDevice.h"

#include <cstdint>
#include <set>
#include <vector>

// Records texture uploads instead of making GL calls, and installs itself for its lifetime.
class FakeTextureDevice : public TextureDevice
{
public:
    struct Image
    {
        std::uint32_t mId = 0;
        int mWidth = 0;
        int mHeight = 0;
        int mChannels = 0;
        bool mNearest = false;
        bool mClampToEdge = false;
        bool mHadPixels = false;
        std::vector<unsigned char> mPixels; // width * height * channels bytes, copied at upload
    };

    FakeTextureDevice() { Install(this); }
    // Clears the installed device instead of restoring an earlier one, so the lifetimes of two
    // fakes must not overlap.
    ~FakeTextureDevice() override { Install(nullptr); }

    std::uint32_t CreateImageTexture(const unsigned char* pixels, int width, int height, int channels,
                                     bool nearest, bool clampToEdge) override;
    std::uint32_t CreateGlyphTexture(const unsigned char* bitmap, int width, int rows) override;
    void DeleteTexture(std::uint32_t id) override;

    // The result points into mImages, so a later image upload can invalidate it.
    const Image* Find(std::uint32_t id) const;

    std::vector<Image> mImages;
    int mGlyphs = 0;
    std::set<std::uint32_t> mLive;
    // In order of deletion, repeats included: a double delete shows as two entries.
    std::vector<std::uint32_t> mDeleted;

private:
    std::uint32_t mNextId = 1;
};
