/*
 * Tracks decodes under one mutex and hands their images to the main thread. TaskQueued or
 * QueueDecode raises mInFlight, DecodeStarted drops the waiting mark, and Push lowers the count as
 * it queues the image. Update drains the queue, and once no decode is in flight either it destroys
 * the pool and stays finished.
 */
#include "resourcemanager/MultithreadedLoader.h"

#include "Singleton.h"
#include "resourcemanager/ThreadPool.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <algorithm>
#include <chrono>
#include <stb_image.h>

MultithreadedLoader::~MultithreadedLoader()
{
    for (DecodedImage& image : mQueue)
        stbi_image_free(image.mPixels);
}

MultithreadedLoader** MultithreadedLoader::GetInstance()
{
    return SingletonAddress<MultithreadedLoader>();
}

void MultithreadedLoader::TaskQueued()
{
    std::lock_guard lock(mMutex);
    ++mInFlight;
}

bool MultithreadedLoader::QueueDecode(const void* handle)
{
    std::lock_guard lock(mMutex);
    if (std::find(mWaiting.begin(), mWaiting.end(), handle) != mWaiting.end())
        return false;
    mWaiting.push_back(handle);
    ++mInFlight;
    return true;
}

void MultithreadedLoader::DecodeStarted(const void* handle)
{
    std::lock_guard lock(mMutex);
    const auto found = std::find(mWaiting.begin(), mWaiting.end(), handle);
    if (found != mWaiting.end())
        mWaiting.erase(found);
}

void MultithreadedLoader::Push(const DecodedImage& image)
{
    // Queueing the image and lowering mInFlight share one lock; otherwise Update could find both
    // empty in between and finish without this image.
    std::lock_guard lock(mMutex);
    mQueue.push_back(image);
    --mInFlight;
    ++mLoaded;
}

void MultithreadedLoader::CountLoaded()
{
    std::lock_guard lock(mMutex);
    ++mLoaded;
}

void MultithreadedLoader::SetMainThread(std::thread::id id)
{
    mMainThread = id;
}

void MultithreadedLoader::SetTotal(int total)
{
    mTotal = total;
}

float MultithreadedLoader::Fraction() const
{
    std::lock_guard lock(mMutex);
    if (mTotal <= 0)
        return 1.0f;
    // Nothing ties mLoaded to mTotal: 5 of 10 gives 0.5, while 12 of 10 is held at 1.
    return std::min(1.0f, static_cast<float>(mLoaded) / static_cast<float>(mTotal));
}

int MultithreadedLoader::InFlight() const
{
    std::lock_guard lock(mMutex);
    return mInFlight;
}

int MultithreadedLoader::Loaded() const
{
    std::lock_guard lock(mMutex);
    return mLoaded;
}

bool MultithreadedLoader::Update()
{
    if (mbFinished)
        return true;
    if (mMainThread != std::thread::id() && std::this_thread::get_id() != mMainThread)
        return false;
    // Only an upload advances the count: with five images queued, four go up and the call returns
    // false, leaving the fifth for the next call.
    for (int uploads = 0; uploads < kUploadsPerUpdate;)
    {
        DecodedImage image;
        bool pending = false;
        {
            // The lock covers only the take, so workers can Push during the upload.
            std::lock_guard lock(mMutex);
            if (!mQueue.empty())
            {
                image = mQueue.back();
                mQueue.pop_back();
            }
            else
                pending = mInFlight > 0;
        }
        // The handle, not the pixels, shows that an image was taken, so a failed decode reaches
        // Upload too.
        if (image.mHandle != nullptr)
        {
            TextureImporter::Upload(image.mHandle, image, true);
            ++uploads;
            continue;
        }
        if (pending)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return false;
        }
        // Nothing queued and nothing being decoded, with or without a pool.
        ThreadPool::Destroy();
        mbFinished = true;
        return true;
    }
    return false;
}
