/*
 * Keeps undo and redo steps as numbered files, with a copy of each written step in memory where
 * its file could be measured. mCount ties the two together: it is the index of the next step, used
 * both in the file name and as the slot in mKept. A step is read with Top, applied by the caller
 * and then removed with Pop, so a failed attempt loses nothing. The recording methods of Undo push
 * a step and then clear Redo.
 */
#include "level/editor/UndoRedo.h"

#include "GameObject.h"
#include "serializer/JsonRead.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

// A step as written, with what its file looked like right after.
struct StepStack::Kept
{
    nlohmann::json mStep;
    std::uintmax_t mSize = 0;
    fs::file_time_type mTime;
};

namespace
{
// False when either query fails; the outputs are then not to be used.
bool Stat(const std::string& path, std::uintmax_t& size, fs::file_time_type& time)
{
    std::error_code error;
    size = fs::file_size(path, error);
    if (error)
        return false;
    time = fs::last_write_time(path, error);
    return !error;
}
} // namespace

StepStack::StepStack(const char* prefix) : mPrefix(prefix), mRead(std::make_unique<nlohmann::json>()) {}

StepStack::~StepStack() = default;

std::string StepStack::StepName(int index) const
{
    return mPrefix + std::to_string(index);
}

bool StepStack::PushStep(nlohmann::json step)
{
    const std::string name = StepName(mCount);
    if (!(*Serializer::GetInstance())->SaveTempStep(name, step))
        return false;
    auto kept = std::make_unique<Kept>();
    // Size and time are taken right after the write, as Top later compares them with the file. If
    // they cannot be had the slot stays null and Top reads the file instead.
    if (Stat(Serializer::TempPath(name), kept->mSize, kept->mTime))
        kept->mStep = std::move(step);
    else
        kept.reset();
    // Pop empties slots without shrinking the vector, so it grows only past its highest count:
    // with three slots and mCount 3 it becomes four.
    if (mKept.size() <= static_cast<size_t>(mCount))
        mKept.resize(static_cast<size_t>(mCount) + 1);
    mKept[static_cast<size_t>(mCount)] = std::move(kept);
    ++mCount;
    return true;
}

bool StepStack::PushObject(GameObject* object, int id, int action)
{
    return PushStep(Serializer::TempObjectStep(object, id, action));
}

bool StepStack::PushRecord(const nlohmann::json& record, int id, int action, const std::string& space)
{
    // Works on a copy, and the three fields replace whatever the snapshot held under those names.
    nlohmann::json step = record;
    step["ID"] = id;
    step["action"] = action;
    step["space"] = space;
    return PushStep(std::move(step));
}

bool StepStack::PushTransforms(const std::vector<TransformRecord>& records)
{
    return PushStep(Serializer::TempTransformsStep(records));
}

bool StepStack::PushObjects(const std::vector<GameObject*>& objects, int action)
{
    return PushStep(Serializer::TempObjectsStep(objects, action));
}

nlohmann::json* StepStack::Top()
{
    if (mCount <= 0)
        return nullptr;
    const std::string name = StepName(mCount - 1);
    const std::string path = Serializer::TempPath(name);
    const size_t index = static_cast<size_t>(mCount - 1);
    std::uintmax_t size = 0;
    fs::file_time_type time;
    const bool present = Stat(path, size, time);
    if (present && index < mKept.size() && mKept[index] != nullptr && mKept[index]->mSize == size &&
        mKept[index]->mTime == time)
        return &mKept[index]->mStep;
    // The file no longer matches, so the kept copy is dropped for good and the file is what counts
    // from now on.
    if (index < mKept.size())
        mKept[index].reset();
    if (!present)
    {
        std::cerr << "Step " << path << " is missing; it is kept on the stack" << std::endl;
        return nullptr;
    }
    // A malformed file is reported by the reader.
    if (!(*Serializer::GetInstance())->ReadTempStep(name, *mRead))
        return nullptr;
    return mRead.get();
}

int StepStack::PeekAction()
{
    const nlohmann::json* step = Top();
    if (step == nullptr)
        return -1;
    int action = -1;
    // The read runs inside ReadRecord so that a wrongly typed "action" ends as -1 here instead of
    // as an exception in the caller.
    if (!ReadRecord(Serializer::TempPath(StepName(mCount - 1)), [&] { action = ReadInt(*step, "action"); }))
        return -1;
    return action;
}

void StepStack::Pop()
{
    if (mCount <= 0)
        return;
    // Lowered first, so that mCount is the index of the step being removed: with three steps it
    // becomes 2, and step 2 goes.
    --mCount;
    (*Serializer::GetInstance())->RemoveTempStep(StepName(mCount));
    if (static_cast<size_t>(mCount) < mKept.size())
        mKept[static_cast<size_t>(mCount)].reset();
}

void StepStack::Clear()
{
    Serializer& serializer = **Serializer::GetInstance();
    // Begins one above the top step, so index 0 is removed even when the stack is empty.
    for (int index = mCount; index >= 0; --index)
        serializer.RemoveTempStep(StepName(index));
    mCount = 0;
    mKept.clear();
}

bool Undo::Record(GameObject* object, int id, int action)
{
    // Redo is cleared even when the step could not be written. Code that must keep the redo steps
    // has to use the inherited Push methods instead.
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

// Neither stack's Clear touches the other, so both have to be called.
void ClearUndoRedo()
{
    (*Redo::GetInstance())->Clear();
    (*Undo::GetInstance())->Clear();
}
