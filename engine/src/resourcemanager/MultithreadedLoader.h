#pragma once

#include "resourcemanager/DecodedImage.h"

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ISystem;

// Brings textures decoded on the pool's workers back to the main thread, which alone may upload them, and
// tells the frame loop when the loading phase is over.
class MultithreadedLoader
{
public:
    MultithreadedLoader() = default;
    virtual ~MultithreadedLoader();
    MultithreadedLoader(const MultithreadedLoader&) = delete;
    MultithreadedLoader& operator=(const MultithreadedLoader&) = delete;

    static MultithreadedLoader** GetInstance();
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Main thread, once per loading frame: uploads up to four images, the most recently decoded first.
    // True once nothing is queued or being decoded; the pool is then destroyed.
    bool Update();

    // A decode task was queued.
    void TaskQueued();
    // Counts a decode of the handle as queued, unless one is queued already and has not begun reading its
    // file: that one will read what a second would, so the caller drops the second (an atlas page the
    // Spine folder's own listing queued a moment before). False when dropped.
    bool QueueDecode(const void* handle);
    // The handle's task begins reading its file; a reload queued from now on decodes again.
    void DecodeStarted(const void* handle);
    // A worker finished a decode (pixels null when it failed): queued for upload, counted as loaded.
    void Push(const DecodedImage& image);
    // A texture loaded on the main thread.
    void CountLoaded();
    void SetMainThread(std::thread::id id);
    void SetTotal(int total);
    // While set (the main list with FAST_LOAD), textures are decoded on the pool instead of at once.
    void SetBackground(bool on) { mbBackground = on; }
    bool IsBackground() const { return mbBackground && !mbFinished; }

    // Share of textures loaded, 0 to 1; 1 when there is nothing to load.
    float Fraction() const;
    bool IsFinished() const { return mbFinished; }
    int InFlight() const;
    int Loaded() const;

    static constexpr int kUploadsPerUpdate = 4;

private:
    int mTotal = 0;
    int mInFlight = 0;
    int mLoaded = 0;
    std::thread::id mMainThread;
    std::deque<DecodedImage> mQueue;
    std::vector<const void*> mWaiting; // handles of queued tasks that have not begun reading
    mutable std::mutex mMutex;
    bool mbFinished = false;
    bool mbBackground = false;
};
