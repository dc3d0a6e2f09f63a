#include "resourcemanager/importer/TextureImporter.h"

#include "graphics/TextureDevice.h"
#include "platform/os/FileRead.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/ThreadPool.h"

#include <chrono>
#include <iostream>
#include <limits>
#include <stb_image.h>
#include <thread>

IResource* TextureImporter::Import(IResource* existing, const std::string& path, int* count)
{
    if (count != nullptr)
        *count = 1;
    if (!(*MultithreadedLoader::GetInstance())->IsBackground())
        return LoadNow(path, existing);
    auto* handle =
        existing != nullptr ? static_cast<TResource<Texture>*>(existing) : new TResource<Texture>(path);
    (*ThreadPool::GetInstance())->AddTask(path, handle);
    return handle;
}

TResource<Texture>* TextureImporter::LoadNow(const std::string& path, IResource* existing)
{
    auto* handle =
        existing != nullptr ? static_cast<TResource<Texture>*>(existing) : new TResource<Texture>(path);
    // While a pool exists its workers read stb's process-wide flip flag, which the pool set before they
    // started: writing it again here, even to the same value, would race with them.
    if (ThreadPool::Existing() == nullptr)
        PrepareDecoder();
    DecodedImage image = DecodeFile(path);
    image.mHandle = handle;
    // Clamped as on the background path: sprites sample [0, 1] only, and a repeat would blend each edge with
    // the opposite one, so a texture's look would hang on how it was loaded.
    Upload(handle, image, true);
    (*MultithreadedLoader::GetInstance())->CountLoaded();
    return handle;
}

void TextureImporter::PrepareDecoder()
{
    stbi_set_flip_vertically_on_load(1);
}

DecodedImage TextureImporter::Decode(const std::string& path)
{
    PrepareDecoder();
    return DecodeFile(path);
}

void TextureImporter::DecodeTask(const std::string& path, TResource<Texture>* handle)
{
    // Gives the loading screen time to show before the first uploads.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    (*MultithreadedLoader::GetInstance())->DecodeStarted(handle);
    DecodedImage image = DecodeFile(path);
    if (image.mPixels == nullptr) // one write: workers share the stream
        std::cerr << ("Error stbi_load: " + path + ": " + image.mError + "\n") << std::flush;
    image.mHandle = handle;
    (*MultithreadedLoader::GetInstance())->Push(image);
}

namespace
{
bool AllOpaque(const unsigned char* rgba, int width, int height)
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 255)
            return false;
    return true;
}
} // namespace

DecodedImage TextureImporter::DecodeFile(const std::string& path)
{
    DecodedImage image;
    std::string bytes;
    // Read whole first: a FIFO or a folder in place of the file is refused instead of blocking a worker.
    const FileStatus status = ReadFileBytes(path, bytes, image.mError);
    if (status == FileStatus::Missing)
        image.mError = "no such file";
    if (status != FileStatus::Ok)
        return image;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        image.mError = "file too large";
        return image;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(data, size, &width, &height, &channels) != 0)
    {
        // Grey and grey-alpha images are expanded, so an upload never reads past the pixels.
        const int wanted = channels == 3 ? 3 : 4;
        image.mPixels = stbi_load_from_memory(data, size, &width, &height, &channels, wanted);
        if (image.mPixels != nullptr)
        {
            image.mWidth = width;
            image.mHeight = height;
            image.mChannels = wanted;
            image.mbOpaque = wanted == 3 || AllOpaque(image.mPixels, width, height);
        }
    }
    // The decoder's reason is its own thread's, so workers never read each other's.
    if (image.mPixels == nullptr)
    {
        const char* reason = stbi_failure_reason();
        image.mError = reason != nullptr ? reason : "not an image";
    }
    return image;
}

void TextureImporter::Upload(TResource<Texture>* handle, DecodedImage& image, bool clampToEdge)
{
    if (image.mPixels == nullptr)
        std::cerr << "Error when loading texture from file: " << handle->mName
                  << (image.mError.empty() ? std::string() : ": " + image.mError) << std::endl;
    TextureDevice& device = TextureDevice::Current();
    if (Texture* old = handle->mPayload)
    {
        device.DeleteTexture(old->mId);
        delete old;
    }
    auto* texture = new Texture();
    handle->mPayload = texture;
    const bool nearest = handle->mName.find("Shadow") != std::string::npos;
    texture->mId = device.CreateImageTexture(image.mPixels, image.mWidth, image.mHeight, image.mChannels,
                                             nearest, clampToEdge);
    texture->mHeight = image.mHeight;
    texture->mWidth = image.mWidth;
    texture->mbOpaque = image.mPixels != nullptr && image.mbOpaque;
    if (image.mPixels != nullptr)
        stbi_image_free(image.mPixels);
    image.mPixels = nullptr;
}

void TextureImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = ActualResourceManager::Existing();
    auto* handle =
        manager != nullptr ? static_cast<TResource<Texture>*>(manager->FindResource(path)) : nullptr;
    if (handle == nullptr || handle->mPayload == nullptr)
        return;
    TextureDevice::Current().DeleteTexture(handle->mPayload->mId);
    delete handle->mPayload;
    handle->mPayload = nullptr;
}
