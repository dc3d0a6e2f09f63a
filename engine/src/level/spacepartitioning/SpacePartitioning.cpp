/*
 * Decides which cell files of each space are due and turns them into initialised objects.
 * ScanGridFolder lists a space's files as pending; Update takes out those in the camera's range
 * and either loads them at once or queues them for the worker. BuildRequested then builds the
 * queued cells in request order through the one shared builder. Objects loaded at once gather in
 * mLoaded and are initialised together at the end of the call, while streamed cells are
 * initialised one by one. ClearCameras and ForgetSpace also cancel requests, since a request holds
 * a plain pointer to its space.
 */
#include "level/spacepartitioning/SpacePartitioning.h"

#include "GameClass.h"
#include "GameNames.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/CellBuilder.h"
#include "level/spacepartitioning/CellReader.h"
#include "platform/os/FileRead.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
constexpr int kCellStep = static_cast<int>(Space::CellSize);
} // namespace

// The builder exists from the start and is never null, whereas the reader is made by the first
// streamed request.
SpacePartitioning::SpacePartitioning() : mBuilder(std::make_unique<CellBuilder>()) {}

SpacePartitioning::~SpacePartitioning()
{
    ClearCameras();
}

std::string SpacePartitioning::GridFolder(const std::string& level, const std::string& space)
{
    return GridRoot() + level + "/" + space;
}

std::string& SpacePartitioning::GridRoot()
{
    // Returned by reference, so assigning to it redirects every later GridFolder call.
    static std::string root = "../Resources/CurrentGame/Grids/";
    return root;
}

void SpacePartitioning::CamerasFromJson(const nlohmann::json& cameras)
{
    if (!cameras.is_array())
        return;
    for (const nlohmann::json& element : cameras)
    {
        auto object = std::make_unique<GameObject>();
        object->FromJson(element);
        CameraComp* camera = object->GetComponent<CameraComp>();
        if (camera == nullptr)
        {
            // A null camera would be found by every later lookup and could not be used.
            std::cerr << "Camera object without a CameraComp skipped: " << object->mName << std::endl;
            continue;
        }
        // Filed before Initialize runs, so GetCamera can already find the camera from there. A
        // camera without a space lands under the null key, which Update skips but the fallback in
        // GetCamera can return.
        mCameras[object->mSpace].push_back(camera);
        GameObject* owned = object.release();
        mCameraObjects.push_back(owned);
        owned->Initialize();
    }
}

CameraComp* SpacePartitioning::GetCamera(Space* space) const
{
    if (space != nullptr)
    {
        auto it = mCameras.find(space);
        if (it != mCameras.end() && !it->second.empty())
            return it->second.front();
    }
    // The map is ordered by pointer, so which space supplies the fallback camera depends on
    // addresses and not on load order.
    for (const auto& [key, cameras] : mCameras)
        if (!cameras.empty())
            return cameras.front();
    return nullptr;
}

void SpacePartitioning::ScanGridFolder(Space* space)
{
    std::vector<std::string>& pending = mPending[space];
    pending.clear();
    // A rescan can give the same pending count as before, and the remembered search would then
    // wrongly skip the new list.
    mSearched.erase(space);
    if (!CheckSafeName(CurrentLevelName, "level") || !CheckSafeName(space->mSpaceName, "space"))
        return;
    const std::string folder = GridFolder(CurrentLevelName, space->mSpaceName);
    std::error_code error;
    // With the error code, a missing folder ends the loop at once and leaves the list empty
    // instead of throwing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        pending.push_back(folder + "/" + it->path().filename().string());
}

void SpacePartitioning::LoadCell(Space* space, const char* path, std::vector<GameObject*>& loaded)
{
    // A builder of its own, so a streamed cell half built in mBuilder is left as it is.
    CellBuilder builder;
    builder.Start(space, ReadCellFile(path));
    while (builder.Advance())
    {
    }
    builder.Commit(loaded);
}

void SpacePartitioning::BuildRequested(bool wait)
{
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&start]
    { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    bool first = true;
    for (;;)
    {
        if (!mBuilder->Active())
        {
            // The first pass ignores the budget, so a cell that is ready makes progress even when
            // the budget is zero.
            if (mRequested.empty() || (!wait && !first && spent() >= mBuildBudgetMs))
                break;
            const Requested next = mRequested.front();
            CellFile file;
            if (wait)
                mReader->Take(next.mTicket, file);
            else if (!mReader->TryTake(next.mTicket, file))
                // Not read yet: it, and the cells asked for after it, come a frame later.
                break;
            // The request leaves the queue only once its file is here, so CellsInFlight counts the
            // cell either as queued or as being built.
            mRequested.pop_front();
            mBuilder->Start(next.mSpace, std::move(file));
        }
        // One object at least, then as many as the budget allows; an unfinished cell goes on next frame.
        bool more = mBuilder->Advance();
        // The clock is read between objects, so the last one may overrun. With a budget of 1.5 ms
        // and objects of 0.6 ms, three are built: 1.2 ms still allows another, 1.8 ms does not.
        while (more && (wait || spent() < mBuildBudgetMs))
            more = mBuilder->Advance();
        first = false;
        if (more)
            break;
        // Entries before this index are objects Update loaded at once and has yet to initialise.
        // The resize below removes only the streamed cell's objects and leaves those for Update's
        // last loop.
        const size_t from = mLoaded.size();
        mBuilder->Commit(mLoaded);
        // When waiting, the objects stay in mLoaded and the caller initialises them after all the
        // cells are filed.
        if (wait)
            continue;
        // Streamed: the cell is initialised in the frame it is filed in, before another one starts.
        for (size_t i = from; i < mLoaded.size(); ++i)
        {
            mLoaded[i]->Initialize();
            EditorObjects.push_back(mLoaded[i]->GetHandle());
        }
        mLoaded.resize(from);
    }
}

void SpacePartitioning::FinishPending()
{
    mLoaded.clear();
    BuildRequested(true);
    const size_t count = mLoaded.size();
    for (size_t i = 0; i < count; ++i)
    {
        mLoaded[i]->Initialize();
        EditorObjects.push_back(mLoaded[i]->GetHandle());
    }
    mLoaded.clear();
}

std::size_t SpacePartitioning::CellsInFlight() const
{
    return mRequested.size() + (mBuilder->Active() ? 1 : 0);
}

void SpacePartitioning::WaitForReads()
{
    if (mReader != nullptr)
        mReader->WaitAll();
}

void SpacePartitioning::DropRequested()
{
    // Requests go together with the reader's results: Stop discards those, so a ticket kept here
    // could never be filled. Stop also blocks until the file in hand is read.
    mRequested.clear();
    mBuilder->Discard();
    if (mReader != nullptr)
        mReader->Stop();
}

void SpacePartitioning::Update(CellReading reading)
{
    mLoaded.clear();
    const bool streamed = reading == CellReading::Streamed;
    // Cells asked for earlier come first, as they would have in a frame of their own.
    if (!streamed)
        BuildRequested(true);
    const bool editor = (*GameClass::GetInstance())->mbEditorMode;
    for (auto& [space, cameras] : mCameras)
    {
        if (space == nullptr)
            continue;
        // Only spaces with an entry in mCameras get this far; the pending cells of other spaces
        // stay pending.
        auto pendingIt = mPending.find(space);
        if (pendingIt == mPending.end() || pendingIt->second.empty())
            continue;
        std::vector<std::string>& pending = pendingIt->second;
        if (!editor && space->mSpaceName == GameNames::kMainArea)
        {
            const CellRange range = GetVisibleCells(space);
            const Searched searched{range.mFirstColumn, range.mLastColumn, range.mFirstRow, range.mLastRow,
                                    pending.size()};
            auto last = mSearched.find(space);
            // The same range and the same count mean the last search already took everything it
            // could find.
            if (last != mSearched.end() && last->second == searched)
                continue;
            // Rows run downwards, because mFirstRow is the top of the view and mLastRow the
            // bottom.
            for (int row = range.mFirstRow; row >= range.mLastRow; --row)
                for (int column = range.mFirstColumn; column <= range.mLastColumn; ++column)
                {
                    // A stack buffer keeps the per-frame search free of allocation.
                    char key[64];
                    // The leading slash makes the whole file name match: without it, 0_0.json
                    // would also be found inside 2500_0.json. With cells of 2500 units, column 2
                    // and row -1 give /5000_-2500.json.
                    std::snprintf(key, sizeof(key), "/%d_%d.json", column * kCellStep, row * kCellStep);
                    auto entry = std::find_if(pending.begin(), pending.end(),
                                              [&key](const std::string& path)
                                              { return path.find(key) != std::string::npos; });
                    if (entry == pending.end())
                        continue;
                    // Moved out before the erase, which invalidates the entry. Taking it off the
                    // list is what keeps a cell from being asked for twice.
                    const std::string path = std::move(*entry);
                    pending.erase(entry);
                    ReadDueCell(space, path, streamed);
                }
            // Stores the count after the removals: if 3 of 40 were taken, 37 is kept, and the next
            // frame with the same range skips the search.
            mSearched[space] = {range.mFirstColumn, range.mLastColumn, range.mFirstRow, range.mLastRow,
                                pending.size()};
        }
        else
        {
            // The list is emptied before loading, so these cells load once and later updates pass
            // over the space. They are read at once even in a streamed update.
            std::vector<std::string> all;
            all.swap(pending);
            for (const std::string& path : all)
                LoadCell(space, path.c_str(), mLoaded);
        }
    }
    // Comes after the search, so a cell requested in this very call can be built too if the worker
    // is quick enough.
    if (streamed)
        BuildRequested(false);
    const size_t count = mLoaded.size();
    for (size_t i = 0; i < count; ++i)
    {
        mLoaded[i]->Initialize();
        EditorObjects.push_back(mLoaded[i]->GetHandle());
    }
    mLoaded.clear();
}

void SpacePartitioning::ReadDueCell(Space* space, const std::string& path, bool streamed)
{
    if (!streamed)
    {
        LoadCell(space, path.c_str(), mLoaded);
        return;
    }
    if (mReader == nullptr)
        mReader = std::make_unique<CellReader>();
    mRequested.push_back({space, mReader->Request(path)});
}

CellRange SpacePartitioning::GetVisibleCells(Space* space) const
{
    CellRange range;
    const CameraComp* camera = GetCamera(space);
    if (camera == nullptr || camera->mOwner == nullptr)
    {
        // No camera: no cell is visible, and the row walk from mFirst.y down to mLast.y runs no row.
        range.mLast.y = Space::CellSize;
        return range;
    }
    // In integers from finite, clamped coordinates: a camera at 1e20 or a view of 1e9 would otherwise give
    // float walks where adding 2500 changes nothing, and cell names beyond int.
    const Vec2& at = camera->mOwner->mPosition;
    const double limit = static_cast<double>(CellRange::kMaxCellIndex) * Space::CellSize;
    // Half the allowed span on each side, less one cell: a span of n cells between two edges can
    // touch n + 1 of them.
    const double reach = 0.5 * (CellRange::kMaxCellsPerAxis - 1) * Space::CellSize;
    // NaN and infinity become 0, because converting them to int would be undefined.
    const auto finite = [](float v, double bound)
    { return std::isfinite(v) ? std::clamp<double>(v, -bound, bound) : 0.0; };
    const double x = finite(at.x, limit);
    const double y = finite(at.y, limit);
    // The whole view size is taken on each side of the camera, so the range covers twice the view
    // in each direction.
    const double hx = finite(camera->mViewSize.x, reach);
    const double hy = finite(camera->mViewSize.y, reach);
    // Rounds down, not towards zero. With cells of 2500, x = 1000 and a view of 2000, the edges
    // -1000 and 3000 give columns -1 to 1; truncation would lose column -1.
    const auto index = [](double v) { return static_cast<int>(std::floor(v / Space::CellSize)); };
    range.mFirstColumn = index(x - hx);
    range.mLastColumn = index(x + hx);
    range.mFirstRow = index(y + hy);
    range.mLastRow = index(y - hy);
    range.mFirst = {static_cast<float>(range.mFirstColumn * kCellStep),
                    static_cast<float>(range.mFirstRow * kCellStep)};
    range.mLast = {static_cast<float>(range.mLastColumn * kCellStep),
                   static_cast<float>(range.mLastRow * kCellStep)};
    range.mbHasCamera = true;
    return range;
}

void SpacePartitioning::CollectCameras()
{
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    if (list == nullptr)
        return;
    for (Space* space : list->mSpaces)
    {
        // The range comes from cameras already in mCameras, and those found for one space can
        // serve as the fallback for the next.
        const CellRange range = GetVisibleCells(space);
        for (int row = range.mFirstRow; row >= range.mLastRow; --row)
            for (int column = range.mFirstColumn; column <= range.mLastColumn; ++column)
            {
                // Cells are keyed by position, so the key is formed from whole multiples of the
                // cell size.
                auto cell = space->mCells.find(
                    Vec2(static_cast<float>(column * kCellStep), static_cast<float>(row * kCellStep)));
                if (cell == space->mCells.end())
                    continue;
                auto cameras = cell->second.mComponents.find(std::string_view(RawTypeName<CameraComp>()));
                if (cameras == cell->second.mComponents.end())
                    continue;
                // The cast relies on the list being filed under the CameraComp type name.
                for (IComp* component : cameras->second)
                    mCameras[space].push_back(static_cast<CameraComp*>(component));
            }
    }
}

void SpacePartitioning::ClearCameras()
{
    // The level's spaces go with its cameras: cells asked for them are not wanted any more.
    DropRequested();
    // The map is emptied before the objects are deleted, so no lookup made during a destructor can
    // return a camera already gone.
    mCameras.clear();
    mSearched.clear();
    std::vector<GameObject*> objects;
    objects.swap(mCameraObjects);
    // Deleted in reverse order of creation.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        delete *it;
}

void SpacePartitioning::ForgetSpace(Space* space)
{
    mCameras.erase(space);
    mPending.erase(space);
    mSearched.erase(space);
    if (mBuilder->GetSpace() == space)
        mBuilder->Discard();
    for (auto it = mRequested.begin(); it != mRequested.end();)
        if (it->mSpace == space)
        {
            // A queued request implies a reader, as ReadDueCell makes one before it queues
            // anything.
            mReader->Drop(it->mTicket);
            it = mRequested.erase(it);
        }
        else
            ++it;
}
