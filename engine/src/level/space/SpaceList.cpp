/*
 * Keeps a level's spaces as an ordered list of owning pointers and answers name and id lookups by
 * scanning it front to back, so the first match wins. Loading appends spaces, reads render
 * properties into a copy, then reads cameras and objects; cells are streamed only once all of that
 * has succeeded. An exception while reading removes the appended spaces and is passed on. Saving
 * walks the same list, so its order becomes the order in the file. The camera map is keyed by
 * space address, so it is emptied before spaces are deleted.
 */
#include "level/space/SpaceList.h"

#include "GameClass.h"
#include "GameNames.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderProperties.h"
#include "level/space/Space.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "physics/CollisionSystem.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace
{
Space* CurrentLevelSpace(const std::string& name)
{
    // Looked up at each call, so objects reach whichever list GameClass holds now, not the one
    // that installed the function.
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    return list != nullptr ? list->GetSpace(name) : nullptr;
}

// Objects of spaces dropped by a failed read must not stay listed as archetype instances.
void ForgetInstances(const std::vector<Space*>& spaces)
{
    // Gathered from the cells rather than the object lists, because an object can be filed in a
    // cell without being listed. The spaces must still be alive here.
    std::unordered_set<const GameObject*> gone;
    for (Space* space : spaces)
        for (const auto& [origin, cell] : space->mCells)
            gone.insert(cell.mObjects.begin(), cell.mObjects.end());
    for (auto& [name, instances] : ArchetypeInstances)
        std::erase_if(instances,
                      [&gone](ObjectHandle handle)
                      {
                          // A handle that no longer resolves is dropped too, whichever space its
                          // object belonged to.
                          GameObject* object = handle.Get();
                          return object == nullptr || gone.count(object) != 0;
                      });
}
} // namespace

SpaceList::SpaceList()
{
    SetLevelSpaceLookup(&CurrentLevelSpace);
}

SpaceList::~SpaceList()
{
    (*SpacePartitioning::GetInstance())->ClearCameras();
    DeleteSpaces();
    mSecondFrameBuffer.Delete();
    mFrameBuffer.Delete();
}

void SpaceList::DeleteSpaces()
{
    (*SpacePartitioning::GetInstance())->ClearCameras();
    // Still listed while it goes, so objects disposing of others (floor tiles) can find their space.
    while (!mSpaces.empty())
    {
        delete mSpaces.back();
        mSpaces.pop_back();
    }
}

// The name must not be null, since it is compared as a C string. An unknown name gives null.
Space* SpaceList::GetSpace(const char* name) const
{
    for (Space* space : mSpaces)
        if (space->mSpaceName == name)
            return space;
    return nullptr;
}

GameObject* SpaceList::FindObject(const char* name) const
{
    for (Space* space : mSpaces)
        if (GameObject* object = space->FindObject(name))
            return object;
    return nullptr;
}

// Searches listed objects only: one that is filed in a cell but not listed, or already queued for
// deletion, is not found.
GameObject* SpaceList::FindObjectById(int id) const
{
    for (Space* space : mSpaces)
        for (GameObject* object : space->mObjects)
            if (object->mId == id)
                return object;
    return nullptr;
}

std::vector<GameObject*> SpaceList::FindFireObjects() const
{
    std::vector<GameObject*> fires;
    for (Space* space : mSpaces)
        for (GameObject* object : space->mObjects)
            if (object->mName == GameNames::kFireObject)
                fires.push_back(object);
    return fires;
}

void SpaceList::SetDefaultSpace(const std::string& name)
{
    Space* target = GetSpace(name);
    if (target == nullptr)
        return;
    auto current = std::find_if(mSpaces.begin(), mSpaces.end(), [](Space* s) { return s->mbIsDefault; });
    if (current != mSpaces.end())
        (*current)->mbIsDefault = false;
    // Set after the old flag is cleared, so naming the current default leaves it the default.
    target->mbIsDefault = true;
}

void SpaceList::GatherColliderCells(std::map<Space*, std::vector<std::vector<IComp*>*>>& out) const
{
    for (Space* space : mSpaces)
    {
        // With corners (-2500, 2500) and (2500, -2500) the range spans three columns and three
        // rows. A space without a camera gets no entry in out, because out[space] is evaluated
        // only inside the branch.
        const CellRange range = Space::GetVisibleCells(space);
        if (range.mbHasCamera)
            CollisionSystem::GatherColliderCells(*space, range.mFirst, range.mLast, out[space]);
    }
}

void SpaceList::InitializeObjects()
{
    const SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    for (size_t s = 0; s < mSpaces.size(); ++s)
    {
        Space* space = mSpaces[s];
        if (partitioning.GetCamera(space) != nullptr)
            continue;
        // Initialize may add objects; they are not visited, and indices survive the vector growing.
        const size_t count = space->mObjects.size();
        // The second bound ends the walk if Initialize shrinks the list: with a count of 5 and two
        // objects gone during the first step, it stops after index 2.
        for (size_t i = 0; i < count && i < space->mObjects.size(); ++i)
            space->mObjects[i]->Initialize();
    }
}

std::vector<GameObject*> SpaceList::FromJson(const nlohmann::json& level)
{
    RenderProperties& render = RenderProperties::Get();
    const RenderProperties renderBefore = render;
    // Marks where the appended spaces begin, so a rollback spares those already in the list.
    const size_t spacesBefore = mSpaces.size();
    std::vector<GameObject*> result;
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    try
    {
        if (level.contains("mMaxHeight"))
            render.mMaxHeight = ReadFloat(level, "mMaxHeight");

        const nlohmann::json& spaces = Member(level, "Spaces");
        if (!spaces.is_null())
            for (const nlohmann::json& element : spaces)
            {
                // Listed before its properties are read, so the rollback finds and deletes it if
                // that read throws.
                mSpaces.push_back(new Space("Default"));
                mSpaces.back()->PropertiesFromJson(element);
            }

        // Read before the objects, so a wrongly typed value fails the load before anything is streamed.
        RenderProperties properties = render;
        const nlohmann::json& props = Member(Member(level, "Properties"), "RenderManager");
        if (!props.is_null())
            properties.PropertiesFromJson(props);

        if (level.contains("Cameras"))
            partitioning.CamerasFromJson(level["Cameras"]);

        if (!spaces.is_null())
            for (const nlohmann::json& element : spaces)
            {
                // Raises a type error when the name is missing or not a string. The lookup returns
                // the first match, so records sharing a name put their objects in the same space.
                Space* space = GetSpace(Member(element, "space_name_").get_ref<const std::string&>());
                std::vector<GameObject*> objects = space->ObjectsFromJson(element);
                result.insert(result.end(), objects.begin(), objects.end());
            }
        // Assigned last, so apart from mMaxHeight the live properties keep their old values until
        // every object has been read.
        render = properties;
    }
    catch (...)
    {
        std::vector<Space*> added(mSpaces.begin() + static_cast<std::ptrdiff_t>(spacesBefore), mSpaces.end());
        // Must come before the deletions below, as it reads the cells of these spaces.
        ForgetInstances(added);
        partitioning.ClearCameras();
        // With 2 spaces before the load and 5 now, this deletes indices 4, 3 and 2.
        while (mSpaces.size() > spacesBefore)
        {
            delete mSpaces.back();
            mSpaces.pop_back();
        }
        render = renderBefore;
        throw;
    }

    partitioning.Update();

    if (!mSpaces.empty() &&
        std::none_of(mSpaces.begin(), mSpaces.end(), [](Space* s) { return s->mbIsDefault; }))
        mSpaces.front()->mbIsDefault = true;
    return result;
}

void SpaceList::ToJson(nlohmann::json& level)
{
    nlohmann::json& spaces = level["Spaces"];
    // Replaces any earlier content, and makes a level without spaces write an empty array rather
    // than null.
    spaces = nlohmann::json::array();
    for (Space* space : mSpaces)
    {
        nlohmann::json record = nlohmann::json::object();
        space->ToJson(record);
        spaces.push_back(std::move(record));
    }

    RenderProperties& render = RenderProperties::Get();
    nlohmann::json& props = level["Properties"]["RenderManager"];
    props = nlohmann::json::object();
    render.PropertiesToJson(props);

    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    // A map that already holds cameras is written as it stands.
    if (partitioning.mCameras.empty())
        partitioning.CollectCameras();
    nlohmann::json& cameras = level["Cameras"];
    cameras = nlohmann::json::array();
    auto write = [&cameras](const std::vector<CameraComp*>& filed)
    {
        // A camera is saved as the full record of its owning object, so one without an owner has
        // nothing to write and is skipped.
        for (CameraComp* camera : filed)
            if (camera != nullptr && camera->mOwner != nullptr)
            {
                nlohmann::json record = nlohmann::json::object();
                camera->mOwner->ToJson(record);
                cameras.push_back(std::move(record));
            }
    };
    // In the spaces' own order: the map is keyed by address, which would reorder the file from run to run.
    for (Space* space : mSpaces)
    {
        // Uses find because indexing would add an empty entry for a space without cameras.
        auto found = partitioning.mCameras.find(space);
        if (found != partitioning.mCameras.end())
            write(found->second);
    }
    // Then a camera whose "mSceneSpace" names no space of the level (filed under no space): a save must not
    // drop it from the file.
    for (const auto& [space, filed] : partitioning.mCameras)
        if (std::find(mSpaces.begin(), mSpaces.end(), space) == mSpaces.end())
            write(filed);

    // Widening a float to double is exact, so the height reads back unchanged.
    level["mMaxHeight"] = static_cast<double>(render.mMaxHeight);
}
