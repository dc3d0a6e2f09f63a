#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ISystem;
class ThreadPool;
struct Texture;
template <typename T> class TResource;

// The body of one worker thread: takes tasks first in, first out until the pool stops.
struct Worker
{
    ThreadPool* mPool = nullptr;
    bool mbBusy = false;
    void operator()();
};

// The texture-decoding workers of the loading phase. Created by the first background texture, destroyed by
// the loader when loading ends. Tasks touch no GL state.
class ThreadPool
{
public:
    // Hardware concurrency minus one workers, never fewer than one.
    ThreadPool();
    explicit ThreadPool(unsigned workers);
    // Stops and joins the workers; tasks no worker took are dropped.
    virtual ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    static ThreadPool** GetInstance();
    // The pool when one exists; never creates it.
    static ThreadPool* Existing();
    // Deletes the pool and clears the singleton pointer.
    static void Destroy();
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Counts the texture as in flight with the loader and queues its decode.
    void AddTask(const std::string& path, TResource<Texture>* handle);
    void AddTask(std::function<void()> task);
    unsigned WorkerCount() const { return static_cast<unsigned>(mThreads.size()); }

    static unsigned DefaultWorkerCount();

private:
    friend struct Worker;
    void Start(unsigned workers);

    std::list<std::function<void()>> mTasks;
    std::vector<std::thread> mThreads;
    std::vector<Worker*> mWorkers;
    std::condition_variable mCondition;
    std::mutex mMutex;
    bool mbStop = false;
};
