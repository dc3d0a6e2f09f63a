#pragma once

#include "Singleton.h"
#include "level/space/Space.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CameraComp;
class CellBuilder;
class CellReader;
class GameObject;
class ISystem;
struct CellFile;

// How SpacePartitioning::Update reads the cells of "MainArea" that came into range.
enum class CellReading
{
    // At once, inside the call: level loads, start-up, tools.
    Now,
    // On a worker; the frame loop builds the cells already read, whole, within a time budget.
    Streamed,
};

// The level's cameras by space and, per space, the cell files not loaded yet. Each frame the cells of
// "MainArea" that came near its camera are read; every other camera space, and every camera space in the
// editor, reads all its cells at once. Loaded cells stay until the level ends. Lives until the process ends.
// In the frame loop the cells of "MainArea" are read and parsed on a worker thread; the main thread builds
// and initialises each one whole, in the order they were asked for, a frame or more later.
class SpacePartitioning
{
public:
    SpacePartitioning();
    virtual ~SpacePartitioning();
    static SpacePartitioning** GetInstance() { return SingletonAddress<SpacePartitioning>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Creates and initialises the camera objects of a level's "Cameras" array; an object without a
    // CameraComp is reported and dropped. The created objects belong to this manager until ClearCameras.
    void CamerasFromJson(const nlohmann::json& cameras);
    // The space's first camera, else the first camera of any space, else null.
    CameraComp* GetCamera(Space* space) const;
    // Lists the space's cell files as pending.
    void ScanGridFolder(Space* space);
    // Reads one cell file into the space, appending its objects to loaded. A malformed or wrongly typed file
    // is reported with its path and adds nothing.
    void LoadCell(Space* space, const char* path, std::vector<GameObject*>& loaded);
    // Loads the pending cells due now and initialises what it loaded; once per frame. Now first builds the
    // cells still being read (waiting for them), then reads the due ones at once. Streamed asks the worker
    // for the due cells of "MainArea" and builds those already read, one or more whole cells while the
    // build budget lasts (at least one when one is ready).
    void Update(CellReading reading = CellReading::Now);
    // Waits for every cell asked for and builds and initialises them all now.
    void FinishPending();
    // Waits until every cell asked for is read; builds none.
    void WaitForReads();
    // Cells asked for and not filed yet, the one being built included.
    std::size_t CellsInFlight() const;
    CellRange GetVisibleCells(Space* space) const;
    // Files the CameraComps found in the visible cells of each space of the current level.
    void CollectCameras();
    // Empties the camera map and deletes the camera objects made by CamerasFromJson.
    void ClearCameras();
    // Drops everything kept for a space that is going away.
    void ForgetSpace(Space* space);

    // GridRoot() + level + "/" + space: the folder of a space's cell files.
    static std::string GridFolder(const std::string& level, const std::string& space);
    // "../Resources/CurrentGame/Grids/"; a level save points it at its stage while it writes the cells.
    static std::string& GridRoot();

    std::map<Space*, std::vector<CameraComp*>> mCameras;
    std::map<Space*, std::vector<std::string>> mPending;
    // How long building read cells may take in one streamed update, in milliseconds; at least one object
    // is built per update when a cell is ready.
    double mBuildBudgetMs = 1.5;

private:
    struct Requested
    {
        Space* mSpace;
        std::uint64_t mTicket;
    };

    // Builds the cells asked for, in order: all of them, waiting for each; or, streamed, as many objects as
    // the budget allows of those read already, each cell filed whole and initialised when its last object
    // is built.
    void BuildRequested(bool wait);
    // Drops every cell asked for and not built, and ends the worker.
    void DropRequested();
    // A due cell of "MainArea": read now, or asked of the worker.
    void ReadDueCell(Space* space, const std::string& path, bool streamed);

    // Per space, the cell range last searched for due cells and the pending count it left: while neither
    // changes, nothing in range can be pending, so the search of the pending paths is skipped.
    struct Searched
    {
        int mFirstColumn, mLastColumn, mFirstRow, mLastRow;
        std::size_t mPendingLeft;
        bool operator==(const Searched&) const = default;
    };
    std::map<Space*, Searched> mSearched;
    std::vector<GameObject*> mCameraObjects;
    // Reused every frame, so the per-frame pass allocates nothing.
    std::vector<GameObject*> mLoaded;
    std::deque<Requested> mRequested;
    std::unique_ptr<CellReader> mReader;
    // The cell being built; it may take several streamed updates.
    std::unique_ptr<CellBuilder> mBuilder;
};
