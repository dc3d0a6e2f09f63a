/*
 * Reads cell files on one worker thread and hands each result over by ticket. Request queues a job
 * and wakes Work, which takes jobs in order and holds the mutex except while it reads. A ticket
 * moves from the queue to the job in hand to the finished results, and leaves through TryTake,
 * Take or Drop. One condition variable wakes the worker, the other wakes callers waiting for a
 * read to end.
 */
#include "level/spacepartitioning/CellReader.h"

#include "platform/os/FileRead.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <algorithm>

namespace
{
// Parses a file's text; the library's message when it does not parse.
void Parse(const std::string& text, nlohmann::json& root, std::string& error)
{
    try
    {
        root = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& problem)
    {
        // A null root fails the later is_object test, so nothing half parsed is walked.
        root = nullptr;
        error = problem.what();
    }
}
} // namespace

CellFile ReadCellFile(const std::string& path)
{
    CellFile cell;
    cell.mPath = path;
    // Only regular files are read: a FIFO in a cell's place would block the worker for ever.
    std::string text;
    const FileStatus status = ReadFileBytes(path, text, cell.mRefusal);
    if (status != FileStatus::Ok)
        return cell;
    cell.mbOpened = true;
    Parse(text, cell.mRoot, cell.mParseError);
    // The file counts as opened here, but with no archetypes listed; a parse error stays in
    // mParseError for the builder.
    if (!cell.mParseError.empty() || !cell.mRoot.is_object())
        return cell;
    const nlohmann::json& archetypes = Member(cell.mRoot, "Archetypes");
    if (!archetypes.is_object())
        return cell;
    for (auto entry = archetypes.begin(); entry != archetypes.end(); ++entry)
    {
        CellFile::Archetype& archetype = cell.mArchetypes.emplace_back();
        archetype.mName = entry.key();
        // An unsafe name is refused (and reported) where the cell is built; no file is opened for it.
        if (!IsSafeName(archetype.mName))
            continue;
        std::string source;
        if (ReadFileBytes("../Resources/Archetypes/" + archetype.mName + ".json", source,
                          archetype.mRefusal) != FileStatus::Ok)
            continue;
        archetype.mbOpened = true;
        Parse(source, archetype.mRoot, archetype.mParseError);
    }
    return cell;
}

CellReader::~CellReader()
{
    Stop();
}

std::uint64_t CellReader::Request(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mThread.joinable())
    {
        mbStop = false;
        mThread = std::thread([this] { Work(); });
    }
    const std::uint64_t ticket = mNextTicket++;
    mQueue.push_back({ticket, path});
    mWake.notify_one();
    return ticket;
}

bool CellReader::TakeLocked(std::uint64_t ticket, CellFile& out)
{
    auto it = std::find_if(mDone.begin(), mDone.end(),
                           [ticket](const Done& done) { return done.mTicket == ticket; });
    if (it == mDone.end())
        return false;
    out = std::move(it->mFile);
    mDone.erase(it);
    return true;
}

bool CellReader::TryTake(std::uint64_t ticket, CellFile& out)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return TakeLocked(ticket, out);
}

void CellReader::Take(std::uint64_t ticket, CellFile& out)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const auto queued = [&]
    {
        return mInHand == ticket || std::any_of(mQueue.begin(), mQueue.end(),
                                                [ticket](const Job& job) { return job.mTicket == ticket; });
    };
    // The wait ends when the ticket is neither queued nor in hand. A ticket already taken or
    // dropped therefore does not block, and leaves out untouched.
    mRead.wait(lock, [&] { return !queued(); });
    TakeLocked(ticket, out);
}

void CellReader::WaitAll()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mRead.wait(lock, [this] { return mQueue.empty() && mInHand == 0; });
}

void CellReader::Drop(std::uint64_t ticket)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto queued = std::find_if(mQueue.begin(), mQueue.end(),
                               [ticket](const Job& job) { return job.mTicket == ticket; });
    if (queued != mQueue.end())
    {
        mQueue.erase(queued);
        return;
    }
    CellFile unwanted;
    // Only a file being read needs a note for the worker; a ticket known nowhere is ignored.
    if (!TakeLocked(ticket, unwanted) && mInHand == ticket)
        mDropped.push_back(ticket);
}

void CellReader::Stop()
{
    {
        // The lock is released before the join, because the worker needs it again after its read
        // to see mbStop and return.
        std::lock_guard<std::mutex> lock(mMutex);
        mbStop = true;
        mQueue.clear();
        mWake.notify_all();
    }
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    mDone.clear();
    mDropped.clear();
    // Lets a later Request start a new thread. Ticket numbers run on, so one from before the stop
    // cannot claim a later file.
    mbStop = false;
}

void CellReader::Work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [this] { return mbStop || !mQueue.empty(); });
        if (mbStop)
            return;
        Job job = std::move(mQueue.front());
        mQueue.pop_front();
        // Set before unlocking, so a waiter never finds the ticket in neither place while its file
        // is being read. Tickets start at 1, which leaves 0 for no job.
        mInHand = job.mTicket;
        lock.unlock();
        CellFile file = ReadCellFile(job.mPath);
        lock.lock();
        mInHand = 0;
        auto dropped = std::find(mDropped.begin(), mDropped.end(), job.mTicket);
        if (dropped != mDropped.end())
            mDropped.erase(dropped);
        else if (!mbStop)
            mDone.push_back({job.mTicket, std::move(file)});
        // Wakes every waiter, since each may wait for another ticket, and does so for dropped
        // files too, as WaitAll waits on those.
        mRead.notify_all();
    }
}
