#pragma once

// Building the objects of a read cell file, one object at a time, so that a large cell can be spread over
// several frames. Nothing is filed in the space, and nothing initialised, until Commit puts the whole cell
// there at once: no frame ever shows part of a cell. A wrongly typed cell adds nothing, as when it is read
// in one go; the messages come in the same order.

#include "level/spacepartitioning/CellReader.h"
#include "math/Vec2.h"

#include <memory>
#include <string>
#include <vector>

class GameObject;
class IComp;
class Space;

class CellBuilder
{
public:
    CellBuilder() = default;
    CellBuilder(const CellBuilder&) = delete;
    CellBuilder& operator=(const CellBuilder&) = delete;

    // Starts on a cell of the space; a cell still in hand is discarded.
    void Start(Space* space, CellFile&& file);
    // Builds the next object; false once nothing is left to build.
    bool Advance();
    // Files the built objects in the space and appends them to loaded; the builder is free again.
    void Commit(std::vector<GameObject*>& loaded);
    // Deletes what was built; the builder is free again.
    void Discard();

    bool Active() const { return mSpace != nullptr; }
    Space* GetSpace() const { return mSpace; }

private:
    enum class Stage
    {
        Origin,
        Objects,
        Instances,
        Done,
    };
    struct Built
    {
        std::unique_ptr<GameObject> mObject;
        std::string mArchetype;
        // Its logic components and Actors taken out of their frame passes until the cell is filed.
        std::vector<IComp*> mHeld;
    };
    // Builds the record's entry for an object just made: held out of the passes.
    void Keep(std::unique_ptr<GameObject> object, std::string archetype);

    // The whole cell is dropped, as a failed read of the file drops it.
    void Fail();
    // Moves to the next archetype of the cell that has instances to build.
    void NextArchetype();

    Space* mSpace = nullptr;
    CellFile mFile;
    Stage mStage = Stage::Done;
    Vec2 mOrigin;
    std::vector<Built> mBuilt;
    nlohmann::json::const_iterator mObject, mObjectsEnd;
    nlohmann::json::const_iterator mArchetype, mArchetypesEnd;
    std::size_t mArchetypeIndex = 0;
    nlohmann::json::const_iterator mInstance, mInstancesEnd;
    std::string mArchetypePath;
};
