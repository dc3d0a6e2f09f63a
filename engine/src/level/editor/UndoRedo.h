#pragma once

#include "Singleton.h"
#include "serializer/Serializer.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class GameObject;
class ISystem;

// The "action" of a step: what applying it does.
enum UndoAction
{
    // The object with the step's "ID" takes the step's state.
    UNDO_MODIFIED = 0,
    // The object with the step's "ID" is deleted (it had been created).
    UNDO_CREATED = 1,
    // The step's object is built and added again (it had been deleted).
    UNDO_DELETED = 2,
    // The objects named in "Objs" go back to their positions.
    UNDO_POSITIONS = 5,
    // The objects of "GameObjects" are built and added again (a group delete).
    UNDO_GROUP_DELETED = 6,
    // The objects of "GameObjects" are deleted again, found by their "ID"s.
    UNDO_GROUP_RESTORED = 7
};

// One stack of editor steps: step k (0 at the bottom) is the file "../Resources/temp/" + prefix + k +
// ".json". A step stays on disk until it has been applied; one that cannot be read stays counted and is
// reported each time it is reached, and a step that could not be written is not counted. The stack keeps the
// JSON of the steps it wrote and uses it while the file is still the one it wrote (same size and time), so a
// group step of thousands of objects is not parsed back.
class StepStack
{
public:
    explicit StepStack(const char* prefix);
    virtual ~StepStack();
    StepStack(const StepStack&) = delete;
    StepStack& operator=(const StepStack&) = delete;

    int Count() const { return mCount; }
    bool Empty() const { return mCount <= 0; }
    // "undo3"
    std::string StepName(int index) const;

    // The object's record under id, as the serializer writes object steps.
    bool PushObject(GameObject* object, int id, int action);
    // An object record taken earlier (the editor's snapshot).
    bool PushRecord(const nlohmann::json& record, int id, int action, const std::string& space);
    bool PushTransforms(const std::vector<TransformRecord>& records);
    bool PushObjects(const std::vector<GameObject*>& objects, int action);
    // A step built by the caller.
    bool PushStep(nlohmann::json step);

    // The top step, left on disk; null when there is none or it cannot be read (reported). It stays valid,
    // and the caller may take it apart, until the stack changes.
    nlohmann::json* Top();
    // The top step's "action", or -1 when there is none or it cannot be read.
    int PeekAction();
    // Deletes the top step's file and uncounts it.
    void Pop();
    // Deletes the step files from index N down to 0, then N := 0.
    void Clear();

private:
    struct Kept;

    std::string mPrefix;
    int mCount = 0;
    // By step index; null where nothing is kept.
    std::vector<std::unique_ptr<Kept>> mKept;
    std::unique_ptr<nlohmann::json> mRead;
};

// The redo stack ("redo" + index): recording on it never touches the undo stack.
class Redo : public StepStack
{
public:
    Redo() : StepStack("redo") {}
    static Redo** GetInstance() { return SingletonAddress<Redo>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }
};

// The undo stack ("undo" + index). Recording a new edit empties the redo stack first: what could be redone
// belonged to a state that is gone.
class Undo : public StepStack
{
public:
    Undo() : StepStack("undo") {}
    static Undo** GetInstance() { return SingletonAddress<Undo>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    bool Record(GameObject* object, int id, int action);
    bool RecordSnapshot(const nlohmann::json& record, int id, int action, const std::string& space);
    bool RecordTransforms(const std::vector<TransformRecord>& records);
    bool RecordObjects(const std::vector<GameObject*>& objects, int action = UNDO_GROUP_DELETED);
};

// Redo's Clear, then Undo's.
void ClearUndoRedo();
