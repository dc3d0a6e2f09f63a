// Undo and redo. Each step is applied from its JSON file; applying it writes the step that reverses it onto
// the other stack, so Ctrl+Z and Ctrl+Y walk back and forth through the same history. An object step holds
// the whole object record, so a restored object gets every component back as it was, whatever the
// components can copy.
#include "GameClass.h"
#include "GameObject.h"
#include "IComp.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace
{
nlohmann::json RecordOf(GameObject& object)
{
    nlohmann::json record = nlohmann::json::object();
    object.ToJson(record);
    return record;
}

// The object record of a step: its "GameObject" member when wrapped, else the step itself.
const nlohmann::json& ObjectPart(const nlohmann::json& step)
{
    const nlohmann::json& wrapped = Member(step, "GameObject");
    return wrapped.is_null() ? step : wrapped;
}

// The object takes the record's state whole: transform, name, tag, sorting position, archetype link and a
// fresh set of components built from the record. It keeps its id, and its place in its space unless the
// record's space is another one of the level (the object was moved there): then it goes back into that
// space, as the inspector's move put it in the other. False, the object untouched, when the record does
// not read.
bool RestoreObject(GameObject& object, const nlohmann::json& record, const std::string& path, Space* moveTo)
{
    const bool readable = ReadRecord(path,
                                     [&]
                                     {
                                         GameObject scratch;
                                         scratch.mSceneSpace = object.mSceneSpace;
                                         scratch.FromJson(record);
                                     });
    if (!readable)
        return false;
    // The object keeps its cell and its place in it (the cell is corrected when the level is saved, as after
    // any gizmo move), so the cell file keeps its order.
    Space* space = object.GetSpace();
    if (moveTo == space)
        moveTo = nullptr;
    bool filed = false;
    Vec2 cellKey;
    size_t place = 0;
    if (space != nullptr)
        for (auto& [origin, cell] : space->mCells)
        {
            auto it = std::find(cell.mObjects.begin(), cell.mObjects.end(), &object);
            if (it != cell.mObjects.end())
            {
                filed = true;
                cellKey = origin;
                place = static_cast<size_t>(it - cell.mObjects.begin());
                break;
            }
        }
    if (filed)
        space->RemoveFromGrid(&object);
    if (moveTo != nullptr && space != nullptr)
        std::erase(space->mObjects, &object);
    while (!object.mComponents.empty())
    {
        IComp* component = object.mComponents.back();
        component->Shutdown();
        if (!object.mComponents.empty() && object.mComponents.back() == component)
        {
            object.mComponents.pop_back();
            delete component;
        }
    }
    const std::string sceneSpace = object.mSceneSpace;
    Space* ownSpace = object.mSpace;
    object.FromJson(record);
    object.mSceneSpace = sceneSpace;
    object.mSpace = ownSpace;
    if (moveTo != nullptr)
    {
        object.mSpace = moveTo;
        moveTo->AddObject(&object);
    }
    else if (filed)
    {
        space->AddToGrid(&object, cellKey);
        std::vector<GameObject*>& objects = space->mCells[cellKey].mObjects;
        std::rotate(objects.begin() + static_cast<std::ptrdiff_t>(place), objects.end() - 1, objects.end());
    }
    object.Initialize();
    return true;
}

void ForgetInstance(GameObject* object)
{
    const ObjectHandle handle = object->GetHandle();
    for (auto& [name, instances] : ArchetypeInstances)
        std::erase(instances, handle);
}
} // namespace

void Editor::TakeSnapshot()
{
    EditorState& state = EditorState::Get();
    if (!state.mbInspectorOpen)
        return;
    GameObject* selected = Selected();
    if (selected == nullptr || (!state.mSnapshot.is_null() && state.mSnapshotOf == selected->mId))
        return;
    state.mSnapshot = RecordOf(*selected);
    state.mSnapshotOf = selected->mId;
}

void Editor::DropSnapshot()
{
    EditorState& state = EditorState::Get();
    state.mSnapshot = nullptr;
    state.mSnapshotOf = 0;
}

void Editor::PushUndoStep(int action)
{
    EditorState& state = EditorState::Get();
    if (state.mbMultiSelect)
    {
        // A press that moved nothing is no step.
        const bool moved = std::any_of(state.mGroupMoveRecords.begin(), state.mGroupMoveRecords.end(),
                                       [](const TransformRecord& record)
                                       {
                                           const GameObject* object = FindObject(record.mId);
                                           return object != nullptr && object->mPosition != record.mPosition;
                                       });
        if (moved)
        {
            (*::Undo::GetInstance())->RecordTransforms(state.mGroupMoveRecords);
            MarkLevelChanged();
        }
        return;
    }
    GameObject* selected = Selected();
    if (selected == nullptr || state.mSnapshot.is_null() || state.mSnapshotOf != selected->mId)
        return;
    // A click that changed nothing is no step: it would only hide the steps below it.
    if (RecordOf(*selected) == state.mSnapshot)
        return;
    // The step names the space the object was in before the change: a move between spaces is undone too.
    const nlohmann::json& before = Member(state.mSnapshot, "mSceneSpace");
    const std::string space = before.is_string() ? before.get<std::string>() : selected->mSceneSpace;
    (*::Undo::GetInstance())->RecordSnapshot(state.mSnapshot, selected->mId, action, space);
    MarkLevelChanged();
    DropSnapshot();
}

void Editor::Undo()
{
    ApplyTop(**::Undo::GetInstance(), **::Redo::GetInstance());
}

void Editor::Redo()
{
    ApplyTop(**::Redo::GetInstance(), **::Undo::GetInstance());
}

void Editor::ApplyTop(StepStack& from, StepStack& to)
{
    nlohmann::json* step = from.Top();
    if (step == nullptr)
        return;
    const std::string path = Serializer::TempPath(from.StepName(from.Count() - 1));
    switch (ApplyStep(*step, path, to))
    {
    case StepResult::Applied:
        from.Pop();
        MarkLevelChanged();
        break;
    case StepResult::Dropped:
        from.Pop();
        break;
    case StepResult::Kept:
        break;
    }
}

bool Editor::FileRebuilt(std::unique_ptr<GameObject>& object, const std::string& path)
{
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    Space* target = list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr;
    if (target == nullptr)
    {
        std::cerr << path << ": the level has no space \"" << object->mSceneSpace << "\" for \""
                  << object->mName << "\"" << std::endl;
        return false;
    }
    object->Initialize();
    target->AddObject(object.get());
    EditorObjects.push_back(object->GetHandle());
    if (object->mbArchetypeInstance)
        ListArchetypeInstance(object->mArchetypeName, object.get());
    return true;
}

GameObject* Editor::AddFromRecord(const nlohmann::json& record, const std::string& path,
                                  const std::string& space)
{
    auto object = std::make_unique<GameObject>();
    if (!ReadRecord(path, [&] { object->FromJson(ObjectPart(record)); }))
        return nullptr;
    if (!space.empty())
        object->mSceneSpace = space;
    return FileRebuilt(object, path) ? object.release() : nullptr;
}

std::vector<GameObject*> Editor::FindObjects(std::vector<int> ids)
{
    std::vector<GameObject*> found;
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    if (list == nullptr)
        return found;
    std::sort(ids.begin(), ids.end());
    for (Space* space : list->mSpaces)
        for (GameObject* object : space->mObjects)
            if (std::binary_search(ids.begin(), ids.end(), object->mId))
                found.push_back(object);
    return found;
}

Editor::StepResult Editor::ApplyStep(nlohmann::json& step, const std::string& path, StepStack& to)
{
    int action = -1;
    int id = 0;
    std::string space;
    const bool header = ReadRecord(path,
                                   [&]
                                   {
                                       action = ReadInt(step, "action");
                                       if (action <= UNDO_DELETED)
                                       {
                                           id = ReadInt(step, "ID");
                                           space = Member(step, "space").get<std::string>();
                                       }
                                   });
    if (!header)
        return StepResult::Kept;

    switch (action)
    {
    case UNDO_MODIFIED:
    {
        GameObject* target = FindObject(id);
        if (target == nullptr)
            return StepResult::Dropped;
        const nlohmann::json before = RecordOf(*target);
        const std::string presentSpace = target->mSceneSpace;
        SpaceList* list = (*GameClass::GetInstance())->mSpaces;
        Space* stepSpace = list != nullptr && !space.empty() ? list->GetSpace(space) : nullptr;
        if (!RestoreObject(*target, ObjectPart(step), path, stepSpace))
            return StepResult::Kept;
        to.PushRecord(before, target->mId, UNDO_MODIFIED, presentSpace);
        DropSnapshot();
        return StepResult::Applied;
    }
    case UNDO_CREATED:
    {
        GameObject* target = FindObject(id);
        if (target == nullptr)
            return StepResult::Dropped;
        to.PushObject(target, target->mId, UNDO_DELETED);
        DeleteObject(target, target->GetSpace(), true);
        return StepResult::Applied;
    }
    case UNDO_DELETED:
    {
        GameObject* restored = AddFromRecord(step, path, space);
        if (restored == nullptr)
            return StepResult::Kept;
        to.PushObject(restored, restored->mId, UNDO_CREATED);
        return StepResult::Applied;
    }
    case UNDO_POSITIONS:
    {
        std::vector<TransformRecord> records;
        if (!ReadRecord(path,
                        [&]
                        {
                            const nlohmann::json& objs = Member(step, "Objs");
                            if (objs.is_null())
                                return;
                            for (const nlohmann::json& entry : objs)
                            {
                                TransformRecord record;
                                record.mId = ReadInt(entry, "id");
                                record.mPosition.FromJson(Member(entry, "mPosition"));
                                records.push_back(record);
                            }
                        }))
            return StepResult::Kept;
        std::vector<TransformRecord> before;
        for (const TransformRecord& record : records)
            if (GameObject* object = FindObject(record.mId))
            {
                before.push_back({object->mId, object->mPosition});
                object->mPosition = record.mPosition;
            }
        if (before.empty())
            return StepResult::Dropped;
        to.PushTransforms(before);
        return StepResult::Applied;
    }
    case UNDO_GROUP_DELETED:
    {
        // Every record must read before any object is added, so a bad step adds nothing. The step goes once
        // applied, so its records move into the step that reverses it.
        if (Member(step, "GameObjects").is_null())
            return StepResult::Dropped;
        nlohmann::json& list = step["GameObjects"];
        std::vector<std::unique_ptr<GameObject>> built;
        if (!ReadRecord(path,
                        [&]
                        {
                            for (const nlohmann::json& element : list)
                            {
                                built.push_back(std::make_unique<GameObject>());
                                built.back()->FromJson(ObjectPart(element));
                            }
                        }))
            return StepResult::Kept;
        std::vector<GameObject*> restored;
        nlohmann::json records = nlohmann::json::array();
        for (size_t i = 0; i < built.size(); ++i)
            if (FileRebuilt(built[i], path))
            {
                restored.push_back(built[i].release());
                // The records just read describe the rebuilt objects: only their ids are new.
                nlohmann::json& record = list[i];
                record["ID"] = restored.back()->mId;
                records.push_back(std::move(record));
            }
        if (restored.empty())
            return StepResult::Dropped;
        to.PushStep({{"action", UNDO_GROUP_RESTORED}, {"GameObjects", std::move(records)}});
        return StepResult::Applied;
    }
    case UNDO_GROUP_RESTORED:
    {
        std::vector<int> ids;
        if (!ReadRecord(path,
                        [&]
                        {
                            const nlohmann::json& list = Member(step, "GameObjects");
                            if (list.is_null())
                                return;
                            for (const nlohmann::json& element : list)
                                ids.push_back(ReadInt(element, "ID"));
                        }))
            return StepResult::Kept;
        const std::vector<GameObject*> targets = FindObjects(ids);
        if (targets.empty())
            return StepResult::Dropped;
        // The records are the objects as the undo rebuilt them, and any recorded edit since would have
        // emptied this stack: only what no step records (a name, a tag, an archetype link) can differ, and
        // an object whose did is written anew. The records then move into the step that reverses this one.
        std::unordered_map<int, size_t> recordOf;
        for (size_t i = 0; i < ids.size(); ++i)
            recordOf.emplace(ids[i], i);
        nlohmann::json& list = step["GameObjects"];
        nlohmann::json records = nlohmann::json::array();
        for (GameObject* object : targets)
        {
            nlohmann::json& record = list[recordOf[object->mId]];
            const nlohmann::json& archetype = Member(record, "mArchetypeName");
            const bool current = Member(record, "name") == object->mName &&
                                 Member(record, "Tag") == object->Tag &&
                                 archetype.is_string() == object->mbArchetypeInstance &&
                                 (!object->mbArchetypeInstance || archetype == object->mArchetypeName);
            if (current)
                records.push_back(std::move(record));
            else
            {
                records.push_back(RecordOf(*object));
                records.back()["ID"] = object->mId;
            }
        }
        to.PushStep({{"action", UNDO_GROUP_DELETED}, {"GameObjects", std::move(records)}});
        DeleteObjects(targets);
        return StepResult::Applied;
    }
    default:
        std::cerr << path << ": \"action\" " << action << " is no step the editor knows; it is kept"
                  << std::endl;
        return StepResult::Kept;
    }
}

void Editor::DeleteObject(GameObject* object, Space* space, bool skipRecording)
{
    if (object == nullptr)
        return;
    if (!skipRecording)
        (*::Undo::GetInstance())->Record(object, object->mId, UNDO_DELETED);
    MarkLevelChanged();
    EditorState& state = EditorState::Get();
    if (state.mSelected == object->mId)
        ClearSelection();
    std::erase(EditorObjects, object->GetHandle());
    ForgetInstance(object);
    if (space != nullptr)
        space->DestroyObjectById(object->mId);
}

void Editor::DeleteObjects(const std::vector<GameObject*>& objects)
{
    if (objects.empty())
        return;
    MarkLevelChanged();
    EditorState& state = EditorState::Get();
    std::vector<const GameObject*> gone(objects.begin(), objects.end());
    std::sort(gone.begin(), gone.end());
    // Handles of objects already gone resolve to null and go as well.
    const auto isGone = [&gone](ObjectHandle handle)
    {
        const GameObject* object = handle.Get();
        return object == nullptr || std::binary_search(gone.begin(), gone.end(), object);
    };
    std::erase_if(EditorObjects, isGone);
    for (auto& [name, instances] : ArchetypeInstances)
        std::erase_if(instances, isGone);
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    for (GameObject* object : objects)
    {
        if (state.mSelected == object->mId)
            ClearSelection();
        if (Space* space = list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr)
            space->DestroyObjectById(object->mId);
    }
}

void Editor::DeleteGroup()
{
    EditorState& state = EditorState::Get();
    const std::vector<GameObject*> group = SelectedGroup();
    if (!group.empty())
        (*::Undo::GetInstance())->RecordObjects(group, UNDO_GROUP_DELETED);
    DeleteObjects(group);
    state.mbMultiSelect = false;
    state.mMultiSelection.clear();
    state.mbRectDone = false;
    state.mbGroupDragging = false;
    state.mbHasGroupStart = false;
}
