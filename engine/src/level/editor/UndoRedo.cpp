#include "level/editor/UndoRedo.h"

#include "GameObject.h"
#include "serializer/JsonRead.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

std::string StepStack::StepName(int index) const
{
    return mPrefix + std::to_string(index);
}

bool StepStack::Counted(bool written)
{
    if (written)
        ++mCount;
    return written;
}

bool StepStack::PushObject(GameObject* object, int id, int action)
{
    return Counted((*Serializer::GetInstance())->SaveTempObject(StepName(mCount), object, id, action));
}

bool StepStack::PushRecord(const nlohmann::json& record, int id, int action, const std::string& space)
{
    return Counted((*Serializer::GetInstance())->SaveTempRecord(StepName(mCount), record, id, action, space));
}

bool StepStack::PushTransforms(const std::vector<TransformRecord>& records)
{
    return Counted((*Serializer::GetInstance())->SaveTempTransforms(StepName(mCount), records));
}

bool StepStack::PushObjects(const std::vector<GameObject*>& objects, int action)
{
    return Counted((*Serializer::GetInstance())->SaveTempObjects(StepName(mCount), objects, action));
}

bool StepStack::Top(nlohmann::json& out) const
{
    if (mCount <= 0)
        return false;
    const std::string name = StepName(mCount - 1);
    if ((*Serializer::GetInstance())->ReadTempStep(name, out))
        return true;
    // A malformed file was reported by the reader; a missing one is reported here.
    std::error_code error;
    if (!std::filesystem::exists(Serializer::TempPath(name), error))
        std::cerr << "Step " << Serializer::TempPath(name) << " is missing; it is kept on the stack"
                  << std::endl;
    return false;
}

int StepStack::PeekAction() const
{
    nlohmann::json step;
    if (!Top(step))
        return -1;
    int action = -1;
    if (!ReadRecord(Serializer::TempPath(StepName(mCount - 1)), [&] { action = ReadInt(step, "action"); }))
        return -1;
    return action;
}

void StepStack::Pop()
{
    if (mCount <= 0)
        return;
    --mCount;
    (*Serializer::GetInstance())->RemoveTempStep(StepName(mCount));
}

void StepStack::Clear()
{
    Serializer& serializer = **Serializer::GetInstance();
    for (int index = mCount; index >= 0; --index)
        serializer.RemoveTempStep(StepName(index));
    mCount = 0;
}

bool Undo::Record(GameObject* object, int id, int action)
{
    const bool written = PushObject(object, id, action);
    (*Redo::GetInstance())->Clear();
    return written;
}

bool Undo::RecordSnapshot(const nlohmann::json& record, int id, int action, const std::string& space)
{
    const bool written = PushRecord(record, id, action, space);
    (*Redo::GetInstance())->Clear();
    return written;
}

bool Undo::RecordTransforms(const std::vector<TransformRecord>& records)
{
    const bool written = PushTransforms(records);
    (*Redo::GetInstance())->Clear();
    return written;
}

bool Undo::RecordObjects(const std::vector<GameObject*>& objects, int action)
{
    const bool written = PushObjects(objects, action);
    (*Redo::GetInstance())->Clear();
    return written;
}

void ClearUndoRedo()
{
    (*Redo::GetInstance())->Clear();
    (*Undo::GetInstance())->Clear();
}
