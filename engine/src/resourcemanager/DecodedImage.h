#pragma once

#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <string>

// A texture file decoded to pixels, waiting for its upload on the main thread.
struct DecodedImage
{
    TResource<Texture>* mHandle = nullptr;
    int mHeight = 0;
    int mWidth = 0;
    int mChannels = 0;
    bool mbOpaque = false;            // no texel has an alpha under 1
    unsigned char* mPixels = nullptr; // from the decoder; null when the file did not decode
    std::string mError;               // why it did not, for the report
};
