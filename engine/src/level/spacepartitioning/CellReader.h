#pragma once

// Reading cell files away from the frame: a worker thread opens and parses a cell file and the archetype
// files it names; the main thread later builds the objects from what was parsed (components, resources and
// object ids are the main thread's). Errors met on the worker are kept and reported when the cell is built,
// in the order a synchronous read would report them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// A cell file as read from disk, parsed but not yet built.
struct CellFile
{
    struct Archetype
    {
        std::string mName;
        // Only for a name that is safe to put in a path; missing files are skipped without a message.
        bool mbOpened = false;
        // Why what stands at the path was not read (a folder, a FIFO, ...); empty otherwise.
        std::string mRefusal;
        std::string mParseError;
        nlohmann::json mRoot;
    };

    std::string mPath;
    bool mbOpened = false;
    // Why what stands at the path was not read (a folder, a FIFO, ...); empty otherwise.
    std::string mRefusal;
    // The JSON library's message when the file did not parse; empty otherwise.
    std::string mParseError;
    nlohmann::json mRoot;
    // The archetypes the cell names, in the key order of its "Archetypes", when it has that object.
    std::vector<Archetype> mArchetypes;
};

// Opens and parses the cell file and its archetype files; touches nothing but the files, so any thread
// may call it.
CellFile ReadCellFile(const std::string& path);

// One worker thread that reads cell files first in, first out. Started by the first request, stopped by
// Stop or the destructor.
class CellReader
{
public:
    CellReader() = default;
    CellReader(const CellReader&) = delete;
    CellReader& operator=(const CellReader&) = delete;
    ~CellReader();

    // Queues the file; the returned ticket claims its result.
    std::uint64_t Request(const std::string& path);
    // Moves the ticket's file out when the worker has read it; never waits.
    bool TryTake(std::uint64_t ticket, CellFile& out);
    // Waits until the ticket's file is read, then moves it out.
    void Take(std::uint64_t ticket, CellFile& out);
    // Waits until every queued file is read.
    void WaitAll();
    // The ticket's file is no longer wanted: dropped unread, or dropped once read.
    void Drop(std::uint64_t ticket);
    // Drops everything, waits for the file in hand and ends the worker.
    void Stop();

private:
    struct Job
    {
        std::uint64_t mTicket;
        std::string mPath;
    };
    struct Done
    {
        std::uint64_t mTicket;
        CellFile mFile;
    };

    void Work();
    // With the lock held: moves the ticket's result out, if there.
    bool TakeLocked(std::uint64_t ticket, CellFile& out);

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mRead;
    std::deque<Job> mQueue;
    std::vector<Done> mDone;
    std::vector<std::uint64_t> mDropped;
    std::uint64_t mNextTicket = 1;
    std::uint64_t mInHand = 0;
    bool mbStop = false;
    std::thread mThread;
};
