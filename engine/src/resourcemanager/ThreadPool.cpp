/*
 * Runs tasks on worker threads that share one list under one mutex. AddTask appends a task and
 * wakes a worker, which takes it from the front and runs it with the mutex free. Start readies the
 * image decoder before the first thread exists; the destructor raises the stop flag, joins the
 * threads and then frees the workers.
 */
#include "resourcemanager/ThreadPool.h"

#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <algorithm>

namespace
{
ThreadPool* gPool = nullptr;
}

void Worker::operator()()
{
    for (;;)
    {
        std::unique_lock lock(mPool->mMutex);
        mbBusy = false;
        mPool->mCondition.wait(lock, [this] { return mPool->mbStop || !mPool->mTasks.empty(); });
        // Checked before the list, so a stop wins over tasks still waiting.
        if (mPool->mbStop)
            return;
        std::function<void()> task = std::move(mPool->mTasks.front());
        mPool->mTasks.pop_front();
        mbBusy = true;
        // Released before the task runs, so workers decode side by side and a task can itself call
        // AddTask.
        lock.unlock();
        task();
    }
}

unsigned ThreadPool::DefaultWorkerCount()
{
    // One core stays with the main thread; a machine that reports one thread (or none) still gets a worker,
    // or loading would never end.
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware >= 2 ? hardware - 1 : 1;
}

ThreadPool::ThreadPool() : ThreadPool(DefaultWorkerCount()) {}

ThreadPool::ThreadPool(unsigned workers)
{
    Start(std::max(1u, workers));
}

void ThreadPool::Start(unsigned workers)
{
    // stb's flip flag is process-wide: it is set here, once, before any worker decodes.
    TextureImporter::PrepareDecoder();
    for (unsigned i = 0; i < workers; ++i)
    {
        auto* worker = new Worker{this, false};
        mWorkers.push_back(worker);
        mThreads.emplace_back([worker] { (*worker)(); });
    }
    (*MultithreadedLoader::GetInstance())->SetMainThread(std::this_thread::get_id());
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mMutex);
        mbStop = true;
    }
    mCondition.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
    // After the joins, since a thread runs inside its Worker until operator() returns.
    for (Worker* worker : mWorkers)
        delete worker;
    mTasks.clear();
}

ThreadPool** ThreadPool::GetInstance()
{
    if (gPool == nullptr)
        gPool = new ThreadPool();
    return &gPool;
}

ThreadPool* ThreadPool::Existing()
{
    return gPool;
}

void ThreadPool::Destroy()
{
    delete gPool;
    gPool = nullptr;
}

void ThreadPool::AddTask(const std::string& path, TResource<Texture>* handle)
{
    // Registered with the loader before the task is queued, so a worker can't start on an
    // uncounted texture; a false result queues nothing.
    if (!(*MultithreadedLoader::GetInstance())->QueueDecode(handle))
        return;
    AddTask([path, handle] { TextureImporter::DecodeTask(path, handle); });
}

void ThreadPool::AddTask(std::function<void()> task)
{
    {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    mCondition.notify_one();
}
