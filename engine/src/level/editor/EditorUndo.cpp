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
// fresh set of components built from the record. It keeps its id and its place in its space. False, the
// object untouched, when the record does not read.
bool RestoreObject(GameObject& object, const nlohmann::json& record, const std::string& path)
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
    if (filed)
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
    for (auto& [name, instances] : ArchetypeInstances)
        std::erase(instances, object);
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
    (*::Undo::GetInstance())->RecordSnapshot(state.mSnapshot, selected->mId, action, selected->mSceneSpace);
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
    nlohmann::json step;
    if (from.Empty() || !from.Top(step))
        return;
    const std::string path = Serializer::TempPath(from.StepName(from.Count() - 1));
    switch (ApplyStep(step, path, to))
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

GameObject* Editor::AddFromRecord(const nlohmann::json& record, const std::string& path,
                                  const std::string& space)
{
    auto object = std::make_unique<GameObject>();
    if (!ReadRecord(path, [&] { object->FromJson(ObjectPart(record)); }))
        return nullptr;
    if (!space.empty())
        object->mSceneSpace = space;
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    Space* target = list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr;
    if (target == nullptr)
    {
        std::cerr << path << ": the level has no space \"" << object->mSceneSpace << "\" for \""
                  << object->mName << "\"" << std::endl;
        return nullptr;
    }
    object->Initialize();
    target->AddObject(object.get());
    EditorObjects.push_back(object.get());
    if (object->mbArchetypeInstance)
        ArchetypeInstances[object->mArchetypeName].push_back(object.get());
    return object.release();
}

Editor::StepResult Editor::ApplyStep(const nlohmann::json& step, const std::string& path, StepStack& to)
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
        if (!RestoreObject(*target, ObjectPart(step), path))
            return StepResult::Kept;
        to.PushRecord(before, target->mId, UNDO_MODIFIED, target->mSceneSpace);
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
        const nlohmann::json& list = Member(step, "GameObjects");
        // Every record must read before any object is added, so a bad step adds nothing.
        if (!ReadRecord(path,
                        [&]
                        {
                            if (list.is_null())
                                return;
                            for (const nlohmann::json& element : list)
                            {
                                GameObject scratch;
                                scratch.FromJson(ObjectPart(element));
                            }
                        }))
            return StepResult::Kept;
        std::vector<GameObject*> restored;
        if (list.is_array())
            for (const nlohmann::json& element : list)
                if (GameObject* object = AddFromRecord(element, path, std::string()))
                    restored.push_back(object);
        if (restored.empty())
            return StepResult::Dropped;
        to.PushObjects(restored, UNDO_GROUP_RESTORED);
        return StepResult::Applied;
    }
    case UNDO_GROUP_RESTORED:
    {
        std::vector<GameObject*> targets;
        if (!ReadRecord(path,
                        [&]
                        {
                            const nlohmann::json& list = Member(step, "GameObjects");
                            if (list.is_null())
                                return;
                            for (const nlohmann::json& element : list)
                                if (GameObject* object = FindObject(ReadInt(element, "ID")))
                                    targets.push_back(object);
                        }))
            return StepResult::Kept;
        if (targets.empty())
            return StepResult::Dropped;
        to.PushObjects(targets, UNDO_GROUP_DELETED);
        for (GameObject* object : targets)
            DeleteObject(object, object->GetSpace(), true);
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
    std::erase(EditorObjects, object);
    ForgetInstance(object);
    if (space != nullptr)
        space->DestroyObjectById(object->mId);
}

void Editor::DeleteGroup()
{
    EditorState& state = EditorState::Get();
    const std::vector<GameObject*> group = SelectedGroup();
    if (!group.empty())
        (*::Undo::GetInstance())->RecordObjects(group, UNDO_GROUP_DELETED);
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    for (GameObject* object : group)
        DeleteObject(object, list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr, true);
    state.mbMultiSelect = false;
    state.mMultiSelection.clear();
    state.mbRectDone = false;
    state.mbGroupDragging = false;
    state.mbHasGroupStart = false;
}
