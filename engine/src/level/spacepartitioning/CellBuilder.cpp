#include "level/spacepartitioning/CellBuilder.h"

#include "GameObject.h"
#include "ILogic.h"
#include "level/space/Space.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"
#include "statemachine/Actor.h"
#include "statemachine/StateManager.h"

#include <algorithm>

#include <iostream>

namespace
{
// The archetype's record: its "GameObject" member when wrapped, else the file's root.
const nlohmann::json& ArchetypeRecord(const nlohmann::json& root)
{
    const nlohmann::json& wrapped = Member(root, "GameObject");
    return wrapped.is_null() ? root : wrapped;
}
} // namespace

// Logic components and Actors join their managers when constructed, so without this an object of a cell
// built over several frames would run its logic and enter its states half made: before the rest of the
// cell, and before its own components are initialised.
void CellBuilder::Keep(std::unique_ptr<GameObject> object, std::string archetype)
{
    Built built{std::move(object), std::move(archetype), {}};
    StateManager& states = **StateManager::GetInstance();
    for (IComp* component : built.mObject->mComponents)
        if (auto* logic = dynamic_cast<ILogic*>(component))
        {
            logic->LeaveLogicPass();
            built.mHeld.push_back(component);
        }
        else if (auto* actor = dynamic_cast<Actor*>(component);
                 actor != nullptr &&
                 std::find(states.mActors.begin(), states.mActors.end(), actor) != states.mActors.end())
        {
            states.RemoveActor(actor);
            built.mHeld.push_back(component);
        }
    mBuilt.push_back(std::move(built));
}

void CellBuilder::Start(Space* space, CellFile&& file)
{
    Discard();
    mSpace = space;
    mFile = std::move(file);
    mStage = Stage::Origin;
}

void CellBuilder::Discard()
{
    mBuilt.clear();
    mSpace = nullptr;
    mStage = Stage::Done;
}

void CellBuilder::Fail()
{
    mBuilt.clear();
    mStage = Stage::Done;
}

void CellBuilder::NextArchetype()
{
    // An archetype whose name is refused, whose file is missing or does not parse yields no instances; the
    // first two without a message of their own beyond the refusal.
    for (; mArchetype != mArchetypesEnd; ++mArchetype, ++mArchetypeIndex)
    {
        const std::string& name = mArchetype.key();
        const CellFile::Archetype& file = mFile.mArchetypes[mArchetypeIndex];
        if (!CheckSafeName(name, "archetype"))
            continue;
        mArchetypePath = "../Resources/Archetypes/" + name + ".json";
        if (!file.mRefusal.empty())
            std::cerr << mArchetypePath << ": " << file.mRefusal << std::endl;
        if (!file.mbOpened)
            continue;
        if (!file.mParseError.empty())
        {
            std::cerr << mArchetypePath << ": " << file.mParseError << std::endl;
            continue;
        }
        mInstance = mArchetype.value().begin();
        mInstancesEnd = mArchetype.value().end();
        mStage = Stage::Instances;
        return;
    }
    mStage = Stage::Done;
}

bool CellBuilder::Advance()
{
    switch (mStage)
    {
    case Stage::Origin:
    {
        if (!mFile.mbOpened)
        {
            if (!mFile.mRefusal.empty())
                std::cerr << mFile.mPath << ": " << mFile.mRefusal << std::endl;
            Fail();
            return false;
        }
        if (!mFile.mParseError.empty())
        {
            // As ReadRecord reports a record that fails.
            std::cerr << mFile.mPath << ": " << mFile.mParseError << std::endl;
            Fail();
            return false;
        }
        const nlohmann::json& cell = mFile.mRoot;
        if (!cell.is_object())
        {
            std::cerr << mFile.mPath << ": not a cell, its root is " << cell.type_name()
                      << " where an object belongs" << std::endl;
            Fail();
            return false;
        }
        if (!ReadRecord(mFile.mPath, [&] { mOrigin.FromJson(Member(cell, "mCoords")); }))
        {
            Fail();
            return false;
        }
        const nlohmann::json& objects = Member(cell, "GameObjects");
        mObject = objects.begin();
        mObjectsEnd = objects.is_null() ? objects.begin() : objects.end();
        mStage = Stage::Objects;
        return true;
    }
    case Stage::Objects:
    {
        if (mObject == mObjectsEnd)
        {
            const nlohmann::json& archetypes = Member(mFile.mRoot, "Archetypes");
            if (!archetypes.is_object())
            {
                mStage = Stage::Done;
                return false;
            }
            mArchetype = archetypes.begin();
            mArchetypesEnd = archetypes.end();
            mArchetypeIndex = 0;
            NextArchetype();
            return mStage != Stage::Done;
        }
        const nlohmann::json& entry = *mObject;
        ++mObject;
        // All or nothing: a wrongly typed entry drops the whole cell.
        if (!ReadRecord(mFile.mPath, [&]
                        { Keep(std::unique_ptr<GameObject>(Space::BuildFromCellJson(entry, mOrigin)), {}); }))
        {
            Fail();
            return false;
        }
        return true;
    }
    case Stage::Instances:
    {
        if (mInstance == mInstancesEnd)
        {
            ++mArchetype;
            ++mArchetypeIndex;
            NextArchetype();
            return mStage != Stage::Done;
        }
        const nlohmann::json& instance = *mInstance;
        ++mInstance;
        // A wrongly typed archetype file ends its own instances; a wrongly typed instance record is the
        // cell file's fault and drops the cell.
        std::unique_ptr<GameObject> object;
        const nlohmann::json& record = ArchetypeRecord(mFile.mArchetypes[mArchetypeIndex].mRoot);
        if (!ReadRecord(mArchetypePath, [&] { object.reset(Space::BuildFromCellJson(record, mOrigin)); }))
        {
            mInstance = mInstancesEnd;
            return true;
        }
        if (!ReadRecord(mFile.mPath, [&] { object->FromJsonInstance(instance); }))
        {
            Fail();
            return false;
        }
        Keep(std::move(object), mArchetype.key());
        return true;
    }
    case Stage::Done:
        break;
    }
    return false;
}

void CellBuilder::Commit(std::vector<GameObject*>& loaded)
{
    StateManager& states = **StateManager::GetInstance();
    for (Built& item : mBuilt)
    {
        for (IComp* held : item.mHeld)
            if (auto* logic = dynamic_cast<ILogic*>(held))
                logic->JoinLogicPass();
            else
                states.AddActor(static_cast<Actor*>(held));
        GameObject* object = item.mObject.release();
        mSpace->AddToGrid(object, mOrigin);
        mSpace->mObjects.push_back(object);
        loaded.push_back(object);
        if (!item.mArchetype.empty())
            ListArchetypeInstance(item.mArchetype, object);
    }
    mBuilt.clear();
    mSpace = nullptr;
    mStage = Stage::Done;
}
