#include "level/spacepartitioning/SpacePartitioning.h"

#include "GameClass.h"
#include "GameNames.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "platform/os/FileRead.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
constexpr int kCellStep = static_cast<int>(Space::CellSize);

struct Built
{
    std::unique_ptr<GameObject> mObject;
    std::string mArchetype;
};

// The archetype's record: its "GameObject" member when wrapped, else the file's root.
const nlohmann::json& ArchetypeRecord(const nlohmann::json& root)
{
    const nlohmann::json& wrapped = Member(root, "GameObject");
    return wrapped.is_null() ? root : wrapped;
}

// The instances of one archetype in a cell. A malformed or wrongly typed archetype file is reported with
// its own path and yields no instances; a wrongly typed instance record throws (the cell file's fault).
void BuildInstances(const std::string& name, const nlohmann::json& instances, const Vec2& origin,
                    std::vector<Built>& built)
{
    if (!CheckSafeName(name, "archetype"))
        return;
    const std::string path = "../Resources/Archetypes/" + name + ".json";
    std::string text;
    if (!ReadFileOrReport(path, text))
        return;
    nlohmann::json root;
    if (!ReadRecord(path, [&] { root = nlohmann::json::parse(text); }))
        return;
    const nlohmann::json& record = ArchetypeRecord(root);
    for (const nlohmann::json& instance : instances)
    {
        std::unique_ptr<GameObject> object;
        if (!ReadRecord(path, [&] { object.reset(Space::BuildFromCellJson(record, origin)); }))
            return;
        object->FromJsonInstance(instance);
        built.push_back({std::move(object), name});
    }
}
} // namespace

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
    for (const auto& [key, cameras] : mCameras)
        if (!cameras.empty())
            return cameras.front();
    return nullptr;
}

void SpacePartitioning::ScanGridFolder(Space* space)
{
    std::vector<std::string>& pending = mPending[space];
    pending.clear();
    if (!CheckSafeName(CurrentLevelName, "level") || !CheckSafeName(space->mSpaceName, "space"))
        return;
    const std::string folder = GridFolder(CurrentLevelName, space->mSpaceName);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        pending.push_back(folder + "/" + it->path().filename().string());
}

void SpacePartitioning::LoadCell(Space* space, const char* path, std::vector<GameObject*>& loaded)
{
    std::string text;
    if (!ReadFileOrReport(path, text))
        return;
    Vec2 origin;
    std::vector<Built> built;
    // All or nothing: a wrongly typed file adds no object, so the cell reads as missing.
    const bool ok = ReadRecord(
        path,
        [&]
        {
            const nlohmann::json cell = nlohmann::json::parse(text);
            if (!cell.is_object())
            {
                std::cerr << path << ": not a cell, its root is " << cell.type_name()
                          << " where an object belongs" << std::endl;
                return;
            }
            origin.FromJson(Member(cell, "mCoords"));
            const nlohmann::json& objects = Member(cell, "GameObjects");
            if (!objects.is_null())
                for (const nlohmann::json& entry : objects)
                    built.push_back(
                        {std::unique_ptr<GameObject>(Space::BuildFromCellJson(entry, origin)), {}});
            const nlohmann::json& archetypes = Member(cell, "Archetypes");
            if (archetypes.is_object())
                for (auto entry = archetypes.begin(); entry != archetypes.end(); ++entry)
                    BuildInstances(entry.key(), entry.value(), origin, built);
        });
    if (!ok)
        return;
    for (Built& item : built)
    {
        GameObject* object = item.mObject.release();
        space->AddToGrid(object, origin);
        space->mObjects.push_back(object);
        loaded.push_back(object);
        if (!item.mArchetype.empty())
            ListArchetypeInstance(item.mArchetype, object);
    }
}

void SpacePartitioning::Update()
{
    mLoaded.clear();
    const bool editor = (*GameClass::GetInstance())->mbEditorMode;
    for (auto& [space, cameras] : mCameras)
    {
        if (space == nullptr)
            continue;
        auto pendingIt = mPending.find(space);
        if (pendingIt == mPending.end() || pendingIt->second.empty())
            continue;
        std::vector<std::string>& pending = pendingIt->second;
        if (!editor && space->mSpaceName == GameNames::kMainArea)
        {
            const CellRange range = GetVisibleCells(space);
            for (int row = range.mFirstRow; row >= range.mLastRow; --row)
                for (int column = range.mFirstColumn; column <= range.mLastColumn; ++column)
                {
                    // A stack buffer keeps the per-frame search free of allocation.
                    char key[64];
                    std::snprintf(key, sizeof(key), "/%d_%d.json", column * kCellStep, row * kCellStep);
                    auto entry = std::find_if(pending.begin(), pending.end(),
                                              [&key](const std::string& path)
                                              { return path.find(key) != std::string::npos; });
                    if (entry == pending.end())
                        continue;
                    const std::string path = std::move(*entry);
                    pending.erase(entry);
                    LoadCell(space, path.c_str(), mLoaded);
                }
        }
        else
        {
            std::vector<std::string> all;
            all.swap(pending);
            for (const std::string& path : all)
                LoadCell(space, path.c_str(), mLoaded);
        }
    }
    const size_t count = mLoaded.size();
    for (size_t i = 0; i < count; ++i)
    {
        mLoaded[i]->Initialize();
        EditorObjects.push_back(mLoaded[i]->GetHandle());
    }
    mLoaded.clear();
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
    const double reach = 0.5 * (CellRange::kMaxCellsPerAxis - 1) * Space::CellSize;
    const auto finite = [](float v, double bound)
    { return std::isfinite(v) ? std::clamp<double>(v, -bound, bound) : 0.0; };
    const double x = finite(at.x, limit);
    const double y = finite(at.y, limit);
    const double hx = finite(camera->mViewSize.x, reach);
    const double hy = finite(camera->mViewSize.y, reach);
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
        const CellRange range = GetVisibleCells(space);
        for (int row = range.mFirstRow; row >= range.mLastRow; --row)
            for (int column = range.mFirstColumn; column <= range.mLastColumn; ++column)
            {
                auto cell = space->mCells.find(
                    Vec2(static_cast<float>(column * kCellStep), static_cast<float>(row * kCellStep)));
                if (cell == space->mCells.end())
                    continue;
                auto cameras = cell->second.mComponents.find(std::string_view(RawTypeName<CameraComp>()));
                if (cameras == cell->second.mComponents.end())
                    continue;
                for (IComp* component : cameras->second)
                    mCameras[space].push_back(static_cast<CameraComp*>(component));
            }
    }
}

void SpacePartitioning::ClearCameras()
{
    mCameras.clear();
    std::vector<GameObject*> objects;
    objects.swap(mCameraObjects);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        delete *it;
}

void SpacePartitioning::ForgetSpace(Space* space)
{
    mCameras.erase(space);
    mPending.erase(space);
}
