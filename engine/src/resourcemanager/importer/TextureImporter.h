#pragma once

#include "resourcemanager/DecodedImage.h"
#include "resourcemanager/importer/Importer.h"

// PNG, JPG and BMP textures. Decoding touches no GL state and may run on any thread; the upload is the
// main thread's.
class TextureImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;

    // Decodes and uploads at once; existing may be null.
    static TResource<Texture>* LoadNow(const std::string& path, IResource* existing);

    // Reads the file flipped vertically: 3-channel images stay RGB, every other image becomes RGBA.
    // Pixels are null when the file cannot be opened or decoded. Main thread (it sets the decoder's flag).
    static DecodedImage Decode(const std::string& path);
    // As Decode without touching the decoder's process-wide flip flag: safe on any thread once
    // PrepareDecoder ran.
    static DecodedImage DecodeFile(const std::string& path);
    // Sets stb's vertical flip on load; main thread, before any worker decodes.
    static void PrepareDecoder();
    // The pool's task: decodes and hands the image (empty when it failed) to the loader.
    static void DecodeTask(const std::string& path, TResource<Texture>* handle);
    // Gives the handle a new Texture from the image and frees the pixels. An image without pixels is
    // reported and gets a texture object of size 0 with nothing uploaded.
    static void Upload(TResource<Texture>* handle, DecodedImage& image, bool clampToEdge);
};
