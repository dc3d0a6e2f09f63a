/*
 * Checks how a space files its objects into square grid cells, puts off deleting destroyed ones,
 * and reads and writes its cells as JSON files. The tests look straight into the cell map of one
 * space, because an object's position and the cell it is filed under can differ until a save.
 * Objects made by Add enter through AddObject, while those read by ObjectFromCellJson are put into
 * mObjects by the test itself. The deletion tests follow an object from the destroy queue through
 * a delete list to its destructor.
 */
#include "level/space/Space.h"

#include "GameObject.h"
#include "common/LevelFixture.h"
#include "common/TestComponents.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace
{
// Counts deletions, to see when (and how often) a destroyed object really goes.
class DeathProbe : public THeaderOnly<DeathProbe, IComp>
{
public:
    ~DeathProbe() override { ++sDeleted; }
    // Static, so the count outlives the probes it counts and would run on from one test to the
    // next; SetUp puts it back to 0.
    static inline int sDeleted = 0;
};

struct SpaceTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        mSpace = new Space("Main");
        mList->mSpaces.push_back(mSpace);
        DeathProbe::sDeleted = 0;
    }

    // The position is set before AddObject, which files the object by where it stands. Two
    // components go on every object made here, so a cell holding only such objects has twice as
    // many components as objects.
    GameObject* Add(const std::string& name, Vec2 at)
    {
        auto* object = new GameObject();
        object->mName = name;
        object->mPosition = at;
        object->AttachComponent(new ValueComp());
        object->AttachComponent(new DeathProbe());
        mSpace->AddObject(object);
        return object;
    }

    // Uses find because operator[] would create the missing cell and so change the grid under
    // test. A missing cell counts as 0, just like an empty one, so these helpers cannot tell the
    // two apart.
    size_t ComponentsIn(Vec2 cell) const
    {
        auto it = mSpace->mCells.find(cell);
        if (it == mSpace->mCells.end())
            return 0;
        size_t n = 0;
        for (const auto& [key, list] : it->second.mComponents)
            n += list.size();
        return n;
    }
    size_t ObjectsIn(Vec2 cell) const
    {
        auto it = mSpace->mCells.find(cell);
        return it == mSpace->mCells.end() ? 0 : it->second.mObjects.size();
    }

    Space* mSpace = nullptr;
};
} // namespace

TEST(SpaceCells, CellOfAndFileName)
{
    struct Case
    {
        Vec2 point;
        Vec2 cell;
        const char* file;
    };
    // Cells are 2500 wide, named after their lower corner and rounded towards minus infinity: -0.5
    // / 2500 goes down to -1 and gives -2500, where truncation would give 0. A point exactly on
    // 2500 belongs to the cell starting there, and 7000 / 2500 = 2.8 gives 5000.
    const Case cases[] = {
        {{0, 0}, {0, 0}, "0_0.json"},
        {{-1, 2499.5f}, {-2500, 0}, "-2500_0.json"},
        {{-0.5f, 0}, {-2500, 0}, "-2500_0.json"},
        {{2500, -2500}, {2500, -2500}, "2500_-2500.json"},
        {{-2400, 7000}, {-2500, 5000}, "-2500_5000.json"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Space::CellOf(c.point), c.cell) << c.point;
        EXPECT_EQ(Space::CellFileName(Space::CellOf(c.point)), c.file) << c.point;
    }
}

TEST_F(SpaceTest, FilesObjectsAndRemovesMovedOnesFromTheirOldCell)
{
    GameObject* a = Add("a", {10, 10});
    EXPECT_EQ(a->mSceneSpace, "Main");
    EXPECT_EQ(ObjectsIn({0, 0}), 1u);
    EXPECT_EQ(ComponentsIn({0, 0}), 2u);

    a->mPosition = {6000, 0}; // moved without re-filing
    // By its position the object now belongs to {5000, 0}. A removal that trusted the position
    // would miss {0, 0} and leave pointers to an object that is deleted a few steps later.
    mSpace->RemoveFromGrid(a);
    EXPECT_EQ(ObjectsIn({0, 0}), 0u);
    EXPECT_EQ(ComponentsIn({0, 0}), 0u);
    // Emptied before the delete, so that the space does not keep a pointer to freed memory.
    mSpace->mObjects.clear();
    delete a;
}

TEST_F(SpaceTest, DestroyedObjectIsDeletedAtTheEndOfTheNextFrameExactlyOnce)
{
    GameObject* a = Add("a", {0, 0});
    Add("b", {0, 0});
    mSpace->DestroyObject(a);
    mSpace->DestroyObject(a); // a second request must not queue it again
    mSpace->DestroyObjectById(a->mId);
    EXPECT_TRUE(a->mbPendingDestroy);
    EXPECT_EQ(mSpace->FindObject("a"), nullptr);
    EXPECT_NE(mSpace->FindObject("b"), nullptr);
    // The two components left are those of b: a request takes the object out of its cell at once,
    // long before the object is deleted.
    EXPECT_EQ(ComponentsIn({0, 0}), 2u);

    // The first call only moves the object on to the delete list and the second one deletes it, so
    // the counter reads 0, 1, 1 over the three calls. After the second call a must not be
    // dereferenced.
    mSpace->DeleteDestroyedObjects(); // end of the frame of the request
    EXPECT_EQ(DeathProbe::sDeleted, 0);
    EXPECT_EQ(a->mName, "a"); // still readable
    mSpace->DestroyObject(a); // a late request while it waits in the delete list
    mSpace->DeleteDestroyedObjects();
    EXPECT_EQ(DeathProbe::sDeleted, 1);
    mSpace->DeleteDestroyedObjects();
    EXPECT_EQ(DeathProbe::sDeleted, 1);
}

TEST_F(SpaceTest, DestroyByIdSetsTheFlagAndIgnoresUnknownIds)
{
    GameObject* a = Add("a", {0, 0});
    mSpace->DestroyObjectById(-12345);
    EXPECT_EQ(mSpace->mObjects.size(), 1u);
    EXPECT_TRUE(mSpace->mDestroyQueue.empty());
    mSpace->DestroyObjectById(a->mId);
    EXPECT_TRUE(a->mbPendingDestroy);
    EXPECT_TRUE(mSpace->mObjects.empty());
    EXPECT_EQ(mSpace->mDestroyQueue.size(), 1u);
}

TEST_F(SpaceTest, VisibleCellsAroundTheCameraAndNoneWithoutOne)
{
    CellRange none = Space::GetVisibleCells(mSpace);
    EXPECT_FALSE(none.mbHasCamera);
    EXPECT_LT(none.mFirst.y, none.mLast.y); // the row walk runs no row

    (*SpacePartitioning::GetInstance())->CamerasFromJson(json::array({CameraRecord("Main", 1000, 1000)}));
    CellRange range = Space::GetVisibleCells(mSpace);
    EXPECT_TRUE(range.mbHasCamera);
    // The first cell is the top left one and the last the bottom right one: x rises from -2500 to
    // 2500 while y falls from 0 to -2500, which makes two rows of three cells.
    EXPECT_EQ(range.mFirst, Vec2(-2500, 0));
    EXPECT_EQ(range.mLast, Vec2(2500, -2500));
}

TEST_F(SpaceTest, SavingRefilesDraggedObjectsWithTheirComponents)
{
    GameObject* a = Add("a", {10, 10});
    GameObject* b = Add("b", {20, 10});
    Add("c", {30, 10});
    GameObject* tile = Add("tile", {40, 10});
    tile->mbSaved = false;
    // The new cells are {2500, 0} and {-2500, 0}. As a and b were filed one after the other, a
    // walk that skipped an entry after taking a out would leave b under {0, 0}.
    a->mPosition = {2600, 0}; // two neighbours dragged out without re-filing
    b->mPosition = {-10, 0};

    json record;
    mSpace->ToJson(record);
    EXPECT_EQ(record["mbUsingGrid"], true);
    EXPECT_FALSE(record.contains("GameObjects"));
    EXPECT_EQ(ObjectsIn({2500, 0}), 1u);
    EXPECT_EQ(ComponentsIn({2500, 0}), 2u);
    EXPECT_EQ(ObjectsIn({-2500, 0}), 1u);
    EXPECT_EQ(ComponentsIn({-2500, 0}), 2u);
    EXPECT_EQ(ComponentsIn({0, 0}), 4u); // c and the tile only

    const json east = json::parse(Read("CurrentGame/Grids/Level/Main/2500_0.json"));
    ASSERT_EQ(east["GameObjects"].size(), 1u);
    EXPECT_EQ(east["GameObjects"][0]["name"], "a");
    const json west = json::parse(Read("CurrentGame/Grids/Level/Main/-2500_0.json"));
    EXPECT_EQ(west["GameObjects"][0]["name"], "b");
    const json home = json::parse(Read("CurrentGame/Grids/Level/Main/0_0.json"));
    ASSERT_EQ(home["GameObjects"].size(), 1u); // the unsaved tile is left out
    EXPECT_EQ(home["GameObjects"][0]["name"], "c");
    EXPECT_EQ(home["mCoords"], json({{"x", 0.0}, {"y", 0.0}}));
    tile->mbSaved = true; // nothing else owns it here: the space deletes it with the rest
}

TEST_F(SpaceTest, EmptiedCellIsRewrittenWithItsCoordinatesAlone)
{
    GameObject* a = Add("a", {10, 10});
    mSpace->DestroyObject(a);
    json record;
    // The cell outlives its last object, so the save still writes its file. Without that write, an
    // older file of the cell would bring the destroyed object back on the next load.
    mSpace->ToJson(record);
    EXPECT_EQ(json::parse(Read("CurrentGame/Grids/Level/Main/0_0.json")),
              json({{"mCoords", {{"x", 0.0}, {"y", 0.0}}}}));
}

TEST_F(SpaceTest, CellEntryWithUnknownComponentIsReportedAndKeepsTheRest)
{
    json entry = ObjectRecord("rock", 100, 200, 7);
    entry["Components"].push_back({{"_type", "NoSuchComp"}});
    testing::internal::CaptureStderr();
    GameObject* object = mSpace->ObjectFromCellJson(entry, {0, 0});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not create component: NoSuchComp\t\t Grid Pos: {0, 0}\t\t GameObject: rock"),
              std::string::npos);
    ASSERT_EQ(object->mComponents.size(), 1u);
    EXPECT_EQ(static_cast<ValueComp*>(object->mComponents[0])->mValue, 7);
    EXPECT_EQ(ComponentsIn({0, 0}), 1u);
    // ObjectFromCellJson files the components but leaves listing the object to its caller, so it
    // is handed to the space here.
    mSpace->mObjects.push_back(object);
}

TEST_F(SpaceTest, DuplicateComponentInACellEntryIsNotLeftFiled)
{
    json entry = ObjectRecord("rock", 0, 0, 1);
    entry["Components"].push_back({{"_type", "ValueComp"}, {"mValue", 2}});
    GameObject* object = mSpace->ObjectFromCellJson(entry, {0, 0});
    mSpace->mObjects.push_back(object);
    EXPECT_EQ(object->mComponents.size(), 1u);
    // A count of 2 would mean that the component refused by the object is still listed in the
    // cell.
    EXPECT_EQ(ComponentsIn({0, 0}), 1u);
}

TEST_F(SpaceTest, WronglyTypedCellEntryLeavesNothingFiled)
{
    json entry = ObjectRecord("rock", 0, 0);
    entry["Tag"] = "enemy";
    EXPECT_THROW(mSpace->ObjectFromCellJson(entry, {0, 0}), json::type_error);
    EXPECT_EQ(ObjectsIn({0, 0}), 0u);
}

TEST_F(SpaceTest, PropertiesRequireBooleansAndTheObjectsFormFollowsTheKeys)
{
    json record = SpaceRecord("Sky");
    record["mbDrawShadows"] = true;
    // Numbers are converted, so 2.7 is cut to 2, but booleans are strict: the number 1 for
    // mbVisible further down throws instead of counting as true.
    record["mRenderOrder"] = 2.7;
    mSpace->PropertiesFromJson(record);
    EXPECT_EQ(mSpace->mSpaceName, "Sky");
    EXPECT_TRUE(mSpace->mbDrawShadows);
    EXPECT_EQ(mSpace->mRenderOrder, 2);

    record["mbVisible"] = 1;
    try
    {
        mSpace->PropertiesFromJson(record);
        FAIL();
    }
    catch (const json::type_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("type must be boolean, but is number"), std::string::npos);
    }

    json grid = SpaceRecord("Sky");
    grid["mbUsingGrid"] = false; // presence alone counts
    Write("CurrentGame/Grids/Level/Sky/0_0.json", std::string("{}"));
    // With the key present no object is returned; the single cell file in the Sky folder waits in
    // mPending to be read later.
    EXPECT_TRUE(mSpace->ObjectsFromJson(grid).empty());
    EXPECT_EQ((*SpacePartitioning::GetInstance())->mPending[mSpace].size(), 1u);

    json none = SpaceRecord("Sky");
    none.erase("mbUsingGrid");
    EXPECT_TRUE(mSpace->ObjectsFromJson(none).empty());

    json inlined = none;
    // Without the key the objects come from the record itself, each wrapped in a GameObject
    // member, and are filed at once: x = 3000 falls into the cell at 2500.
    inlined["GameObjects"] = json::array({{{"GameObject", ObjectRecord("x", 3000, 0)}}});
    const std::vector<GameObject*> objects = mSpace->ObjectsFromJson(inlined);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->mSceneSpace, "Sky");
    EXPECT_EQ(ObjectsIn({2500, 0}), 1u);
}
