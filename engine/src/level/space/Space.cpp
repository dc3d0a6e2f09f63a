/*
 * Holds the objects of one space, in the list mObjects and in grid cells keyed by their corner,
 * where components are also indexed by type and category. Loading builds objects from the space's
 * own record or from region files before adding them, or hands over to the grid folder. Destroying
 * takes an object out of the list and grid at once but deletes it later, through mDestroyQueue and
 * then mDeleteList. Saving first moves objects to the cells their positions call for and then
 * writes one file per cell.
 */
#include "level/space/Space.h"

#include "Factory.h"
#include "GameObject.h"
#include "IComp.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/Region.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/AtomicWrite.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"
#include "serializer/Serializer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace
{
// Set through SetLevelSpaceLookup; while it is null, FindLevelSpace finds nothing.
SpaceLookup gSpaceLookup = nullptr;

template <typename T> bool EraseFirst(std::vector<T*>& items, const T* item)
{
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

// Must run while the components are alive, because Unfile asks each one for its type and category.
void UnfileComponents(GridCell& cell, const GameObject* object)
{
    for (IComp* component : object->mComponents)
        cell.Unfile(component);
}

void FileComponents(GridCell& cell, const GameObject* object)
{
    for (IComp* component : object->mComponents)
        cell.File(component);
}

// Objects of a region file; a wrongly typed record is reported with the region's path and the region adds
// nothing.
void ObjectsFromRegion(Space& space, const std::string& regionName, std::vector<GameObject*>& result)
{
    const nlohmann::json region = (*Region::GetInstance())->Load(regionName, space.mSpaceName);
    if (region.is_null() || region.empty())
        return;
    // Until the whole region has been read the objects belong to this vector, so an error frees
    // them all and the space is untouched. archetypeOf runs parallel to it, with an empty string
    // for an object that has no archetype.
    std::vector<std::unique_ptr<GameObject>> built;
    std::vector<std::string> archetypeOf;
    const bool ok = ReadRecord(Region::PathOf(regionName, space.mSpaceName),
                               [&]
                               {
                                   const nlohmann::json& objects = Member(region, "Objects");
                                   const nlohmann::json& records = Member(objects, "GameObjects");
                                   if (records.is_array())
                                       for (const nlohmann::json& record : records)
                                       {
                                           built.push_back(std::make_unique<GameObject>());
                                           archetypeOf.emplace_back();
                                           built.back()->mSceneSpace = space.mSpaceName;
                                           built.back()->FromJson(record);
                                       }
                                   const nlohmann::json& archetypes = Member(objects, "Archetypes");
                                   if (!archetypes.is_object())
                                       return;
                                   for (auto entry = archetypes.begin(); entry != archetypes.end(); ++entry)
                                   {
                                       // A refused name skips only its own instances; the rest of
                                       // the region still loads.
                                       if (!CheckSafeName(entry.key(), "archetype"))
                                           continue;
                                       for (const nlohmann::json& instance : entry.value())
                                       {
                                           built.push_back(std::make_unique<GameObject>());
                                           archetypeOf.push_back(entry.key());
                                           // The archetype is loaded first and the instance's
                                           // record is read over it; in the other order the
                                           // archetype could overwrite the instance's own values.
                                           GameObject& object = *built.back();
                                           (*Serializer::GetInstance())->LoadArchetype(entry.key(), &object);
                                           object.mSceneSpace = space.mSpaceName;
                                           object.FromJsonInstance(instance);
                                       }
                                   }
                               });
    if (!ok)
        return;
    for (size_t i = 0; i < built.size(); ++i)
    {
        // Ownership passes to the space here. Adding waits until the object is fully read, since
        // AddObject files it by its position and its components.
        GameObject* object = built[i].release();
        space.AddObject(object);
        result.push_back(object);
        if (!archetypeOf[i].empty())
            ListArchetypeInstance(archetypeOf[i], object);
    }
}
} // namespace

void GridCell::File(IComp* component)
{
    const char* key = Space::CellKey(component);
    auto it = mComponents.find(std::string_view(key));
    // A list is created for the first component of its type; later ones join it. Nothing checks
    // for duplicates, so a component filed twice must be unfiled twice.
    if (it == mComponents.end())
        it = mComponents.emplace(key, std::vector<IComp*>{}).first;
    it->second.push_back(component);
    if (const ComponentCategory category = component->GetCategory(); category != ComponentCategory::None)
        Category(category).push_back(component);
}

void GridCell::Unfile(IComp* component)
{
    auto list = mComponents.find(std::string_view(Space::CellKey(component)));
    if (list != mComponents.end())
    {
        EraseFirst(list->second, component);
        // An emptied list is dropped, so a type is a key of the cell only while it has components
        // there.
        if (list->second.empty())
            mComponents.erase(list);
    }
    if (const ComponentCategory category = component->GetCategory(); category != ComponentCategory::None)
        EraseFirst(Category(category), component);
}

void GridCell::Replace(IComp* was, IComp* now)
{
    // The list is found by the type of the old component, so it must still be alive, and the new
    // one should be of the same type or it ends up under the wrong key. Positions within the lists
    // do not change.
    auto list = mComponents.find(std::string_view(Space::CellKey(was)));
    if (list != mComponents.end())
        std::replace(list->second.begin(), list->second.end(), was, now);
    for (std::vector<IComp*>& category : mByCategory)
        std::replace(category.begin(), category.end(), was, now);
}

Space::Space(const std::string& name) : mSpaceName(name) {}

Space::~Space()
{
    // No registry entry may outlive its space.
    if (RenderManager* render = *RenderManager::GetInstance())
        render->ForgetSpace(this);
    // Deleting an object may destroy others (a floor grid disposes of its tiles), so drain until every list
    // is empty instead of walking each once.
    while (!mDeleteList.empty() || !mDestroyQueue.empty() || !mObjects.empty())
    {
        // Each pointer is taken off its list before the delete, so code that runs in the
        // destructor and changes these lists does not meet the object being deleted.
        while (!mDeleteList.empty())
        {
            GameObject* object = mDeleteList.back();
            mDeleteList.pop_back();
            delete object;
        }
        while (!mDestroyQueue.empty())
        {
            GameObject* object = mDestroyQueue.back();
            mDestroyQueue.pop_back();
            delete object;
        }
        while (!mObjects.empty())
        {
            GameObject* object = mObjects.back();
            mObjects.pop_back();
            // Unsaved objects belong to the component that made it.
            if (object->mbSaved)
                delete object;
        }
    }
    mFrameBuffer.Delete();
    if (*SpacePartitioning::GetInstance() != nullptr)
        (*SpacePartitioning::GetInstance())->ForgetSpace(this);
}

void Space::AddObject(GameObject* object)
{
    object->mSceneSpace = mSpaceName;
    // Filed under the position it has at this moment, so the position and components should be set
    // before the call.
    AddToGrid(object, CellOf(object->mPosition));
    mObjects.push_back(object);
}

void Space::AddToGrid(GameObject* object, const Vec2& cell)
{
    // The cell is created when it does not exist yet. Only the grid is changed here; mObjects is
    // up to the caller.
    GridCell& record = mCells[cell];
    record.mObjects.push_back(object);
    FileComponents(record, object);
}

void Space::RemoveFromGrid(GameObject* object)
{
    auto cell = mCells.find(CellOf(object->mPosition));
    // An object that moved since it was filed is not in the cell of its present position, so all
    // cells are searched as a fallback. Without it the old cell would keep a pointer to an object
    // about to be deleted.
    if (cell == mCells.end() || std::find(cell->second.mObjects.begin(), cell->second.mObjects.end(),
                                          object) == cell->second.mObjects.end())
    {
        cell = std::find_if(mCells.begin(), mCells.end(),
                            [object](const auto& entry)
                            {
                                const auto& objects = entry.second.mObjects;
                                return std::find(objects.begin(), objects.end(), object) != objects.end();
                            });
        if (cell == mCells.end())
            return;
    }
    EraseFirst(cell->second.mObjects, object);
    UnfileComponents(cell->second, object);
}

GameObject* Space::FindObject(const std::string& name) const
{
    // The first object with the name wins. Objects waiting for deletion have left mObjects and are
    // not found.
    for (GameObject* object : mObjects)
        if (object->mName == name)
            return object;
    return nullptr;
}

bool Space::IsQueued(const GameObject* object) const
{
    // Both stages count, as an object may already have moved on from the queue to the delete list.
    return std::find(mDestroyQueue.begin(), mDestroyQueue.end(), object) != mDestroyQueue.end() ||
           std::find(mDeleteList.begin(), mDeleteList.end(), object) != mDeleteList.end();
}

void Space::DestroyObject(GameObject* object)
{
    if (object == nullptr)
        return;
    object->MarkPendingDestroy();
    // A second request must not queue the object twice: it would be deleted twice.
    if (IsQueued(object))
        return;
    EraseFirst(mObjects, object);
    RemoveFromGrid(object);
    mDestroyQueue.push_back(object);
}

void Space::DestroyObjectById(int id)
{
    // Only mObjects is searched, so an object that is already queued is not found and cannot be
    // queued again.
    auto it = std::find_if(mObjects.begin(), mObjects.end(), [id](GameObject* o) { return o->mId == id; });
    if (it == mObjects.end())
        return;
    GameObject* object = *it;
    object->MarkPendingDestroy();
    RemoveFromGrid(object);
    mDestroyQueue.push_back(object);
    // Looked up again instead of using the iterator from above, which would be invalid if marking
    // the object had changed the list.
    mObjects.erase(std::find(mObjects.begin(), mObjects.end(), object));
}

void Space::DeleteDestroyedObjects()
{
    // Deletes what the previous call set aside, then sets aside what was queued since. An object
    // destroyed before call n is therefore deleted in call n + 1, which leaves pointers to it
    // valid for a while. The loop tests the list afresh each time because a destructor may change
    // it.
    while (!mDeleteList.empty())
    {
        GameObject* object = mDeleteList.back();
        mDeleteList.pop_back();
        delete object;
    }
    // A swap keeps both vectors' storage, so the frame allocates nothing here.
    mDeleteList.swap(mDestroyQueue);
}

CellRange Space::GetVisibleCells(Space* space)
{
    return (*SpacePartitioning::GetInstance())->GetVisibleCells(space);
}

// The result belongs to the caller and is not yet in any list or cell. A wrongly typed field
// throws, and the object built so far is freed. The cell is used only in the message about an
// unknown component.
GameObject* Space::BuildFromCellJson(const nlohmann::json& entry, const Vec2& cell)
{
    auto object = std::make_unique<GameObject>();
    object->mPosition.FromJson(Member(entry, "mPosition"));
    object->mRotation = ReadFloat(entry, "mRotation");
    object->mScale.FromJson(Member(entry, "mScale"));
    object->mName = Member(entry, "name").get<std::string>();
    if (entry.contains("mSceneSpace"))
    {
        object->mSceneSpace = entry["mSceneSpace"].get<std::string>();
        object->mSpace = FindLevelSpace(object->mSceneSpace);
    }
    object->mbArchetypeInstance = false;
    // The presence of the name is what makes the object an instance; without it the object is a
    // plain one.
    if (entry.contains("mArchetypeName"))
    {
        object->mArchetypeName = entry["mArchetypeName"].get<std::string>();
        object->mbArchetypeInstance = true;
    }
    object->mSortingPos.FromJson(Member(entry, "mSortingPos"));
    object->Tag = ReadInt(entry, "Tag");

    const nlohmann::json& components = Member(entry, "Components");
    if (components.is_null())
        return object.release();
    Factory* factory = *Factory::GetInstance();
    for (const nlohmann::json& record : components)
    {
        const std::string& type = Member(record, "_type").get_ref<const std::string&>();
        IComp* component = factory->Create(type);
        // An unknown type costs only that component; the object and its other components still
        // load.
        if (component == nullptr)
        {
            std::cerr << "Could not create component: " << type << "\t\t Grid Pos: " << cell
                      << "\t\t GameObject: " << object->mName << "\t\t Position: " << object->mPosition
                      << std::endl;
            continue;
        }
        // The owner is set before reading so that FromJson can reach the object.
        component->mOwner = object.get();
        try
        {
            component->FromJson(record);
        }
        catch (...)
        {
            // The component is not attached yet, so freeing the object would not free it. Its
            // owner is cleared first, so that its destructor has no half-built object to reach.
            component->mOwner = nullptr;
            delete component;
            throw;
        }
        // A second component of one type is refused and deleted here, so it is never filed.
        object->AttachComponent(component);
    }
    return object.release();
}

GameObject* Space::ObjectFromCellJson(const nlohmann::json& entry, const Vec2& cell)
{
    GameObject* object = BuildFromCellJson(entry, cell);
    // Filed under the cell it was read for, even if its position lies elsewhere; Refile puts that
    // right later. It is not entered in mObjects here.
    AddToGrid(object, cell);
    return object;
}

void Space::PropertiesFromJson(const nlohmann::json& record)
{
    mSpaceName = Member(record, "space_name_").get<std::string>();
    mbVisible = Member(record, "mbVisible").get<bool>();
    mbEditable = Member(record, "mbEditable").get<bool>();
    mRenderOrder = ReadInt(record, "mRenderOrder");
    mBlendMode = ReadInt(record, "mBlendMode");
    // The fields from here on may be absent from a record, and then keep the value the space
    // already has.
    if (record.contains("mbIsDefault"))
        mbIsDefault = record["mbIsDefault"].get<bool>();
    if (record.contains("mbDrawOutlines"))
        mbDrawOutlines = record["mbDrawOutlines"].get<bool>();
    if (record.contains("mbUseFrameBuffer"))
        mbUseFrameBuffer = record["mbUseFrameBuffer"].get<bool>();
    if (record.contains("mbDrawShadows"))
        mbDrawShadows = record["mbDrawShadows"].get<bool>();
}

std::vector<GameObject*> Space::ObjectsFromJson(const nlohmann::json& record)
{
    std::vector<GameObject*> result;
    // The presence of the key decides, not its value. It takes precedence over "GameObjects",
    // which in turn comes before "Regions", and the result is empty because ScanGridFolder takes
    // over.
    if (record.contains("mbUsingGrid"))
    {
        (*SpacePartitioning::GetInstance())->ScanGridFolder(this);
        return result;
    }
    if (record.contains("GameObjects"))
    {
        // All or nothing, so a wrongly typed record leaves no half-filled space behind.
        std::vector<std::unique_ptr<GameObject>> built;
        for (const nlohmann::json& element : record["GameObjects"])
        {
            built.push_back(std::make_unique<GameObject>());
            built.back()->mSceneSpace = mSpaceName;
            built.back()->FromJson(Member(element, "GameObject"));
        }
        for (auto& object : built)
        {
            // Filed first and released after, so the object still has an owner if AddObject
            // throws.
            AddObject(object.get());
            result.push_back(object.release());
        }
        return result;
    }
    const nlohmann::json& regions = Member(record, "Regions");
    if (!regions.is_array())
        return result;
    (void)Region::GetInstance();
    // Each region stands or falls alone: one that cannot be read adds nothing, and the following
    // ones are still loaded.
    for (const nlohmann::json& name : regions)
        ObjectsFromRegion(*this, name.get<std::string>(), result);
    return result;
}

void Space::Refile()
{
    for (auto& [origin, cell] : mCells)
    {
        size_t i = 0;
        while (i < cell.mObjects.size())
        {
            // The index does not advance after a move because the next object slides into the gap.
            // With A and B in the cell and A leaving, B is at index 0 and is looked at next.
            GameObject* object = cell.mObjects[i];
            const Vec2 target = CellOf(object->mPosition);
            if (target == origin)
            {
                ++i;
                continue;
            }
            // The components go with the object, so no cell keeps pointers for objects it no longer holds.
            cell.mObjects.erase(cell.mObjects.begin() + static_cast<std::ptrdiff_t>(i));
            UnfileComponents(cell, object);
            AddToGrid(object, target);
        }
    }
}

std::string Space::CellFileName(const Vec2& cell)
{
    char name[64];
    // The cell at (-20, 40) becomes "-20_40.json".
    std::snprintf(name, sizeof(name), "%d_%d.json", static_cast<int>(cell.x), static_cast<int>(cell.y));
    return name;
}

void Space::WriteCells()
{
    // Both names become part of a folder path, so a refused one stops the writing altogether.
    if (!CheckSafeName(CurrentLevelName, "level") || !CheckSafeName(mSpaceName, "space"))
        return;
    const std::string folder = SpacePartitioning::GridFolder(CurrentLevelName, mSpaceName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    RenderProperties& render = RenderProperties::Get();
    for (auto& [origin, cell] : mCells)
    {
        // A cell whose objects have all left is still written, with only its coordinates, so its
        // file does not go on listing objects that are now elsewhere.
        nlohmann::json file = nlohmann::json::object();
        origin.ToJson(file["mCoords"]);
        for (GameObject* object : cell.mObjects)
        {
            // Objects marked as not saved, and those spawned, stay out of the file.
            if (!object->mbSaved || object->mbSpawned)
                continue;
            render.RaiseMaxHeight(object->mPosition.y);
            nlohmann::json record = nlohmann::json::object();
            if (object->mbArchetypeInstance)
            {
                object->ToJsonInstance(record);
                // Instances are grouped by archetype name, each name holding an array that the
                // first push_back creates; the name itself is therefore the key.
                file["Archetypes"][object->mArchetypeName].push_back(std::move(record));
            }
            else
            {
                object->ToJson(record);
                file["GameObjects"].push_back(std::move(record));
            }
        }
        WriteJsonAtomic(folder + "/" + CellFileName(origin), file);
    }
}

void Space::ToJson(nlohmann::json& out)
{
    out["space_name_"] = mSpaceName;
    out["mbVisible"] = mbVisible;
    out["mbEditable"] = mbEditable;
    out["mRenderOrder"] = mRenderOrder;
    out["mBlendMode"] = mBlendMode;
    out["mbIsDefault"] = mbIsDefault;
    out["mbDrawOutlines"] = mbDrawOutlines;
    out["mbDrawShadows"] = mbDrawShadows;
    out["mbUseFrameBuffer"] = mbUseFrameBuffer;
    // Makes ObjectsFromJson take the grid path on the next load, as the objects go to the cell
    // files and not into this record.
    out["mbUsingGrid"] = true;
    // Must come before WriteCells, or an object that was moved would be written to the file of the
    // cell it left.
    Refile();
    WriteCells();
}

Vec2 Space::CellOf(const Vec2& p)
{
    // Rounds down, also below zero. If CellSize were 10, x = -3 would give floor(-0.3) * 10 = -10;
    // truncating would give 0 and merge the cells on both sides of the origin.
    return {std::floor(p.x / CellSize) * CellSize, std::floor(p.y / CellSize) * CellSize};
}

const char* Space::CellKey(const IComp* component)
{
    // The dereference matters: it yields the type of the actual component, while the type of the
    // pointer would be the same for all. The text depends on the compiler, so it serves as a key
    // in memory and not in files.
    return typeid(*component).name();
}

Space* FindLevelSpace(const std::string& name)
{
    return gSpaceLookup != nullptr ? gSpaceLookup(name) : nullptr;
}

void SetLevelSpaceLookup(SpaceLookup lookup)
{
    // Passing null switches the lookup off again.
    gSpaceLookup = lookup;
}
