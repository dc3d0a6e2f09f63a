#pragma once

#include "Singleton.h"
#include "level/space/Space.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CameraComp;
class GameObject;
class ISystem;

// The level's cameras by space and, per space, the cell files not loaded yet. Each frame the cells of
// "MainArea" that came near its camera are read; every other camera space, and every camera space in the
// editor, reads all its cells at once. Loaded cells stay until the level ends. Lives until the process ends.
class SpacePartitioning
{
public:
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
    // Loads the pending cells due now and initialises what it loaded; once per frame.
    void Update();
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

private:
    std::vector<GameObject*> mCameraObjects;
    // Reused every frame, so the per-frame pass allocates nothing.
    std::vector<GameObject*> mLoaded;
};
