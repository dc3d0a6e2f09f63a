/*
 * Checks which cell files are loaded for a camera, what becomes of bad ones, and that reading
 * cells on a worker gives the same result as reading them at once. The tests write cells,
 * archetypes and a level to disk, load the level through the Serializer, then move the camera and
 * call Update on the shared SpacePartitioning. With CellReading::Streamed, Update asks for cells
 * and later calls build them within mBuildBudgetMs, while CellReading::Now and FinishPending leave
 * nothing in flight. EditorObjects and ArchetypeInstances outlast a level, so their counts can
 * span several loads.
 */
#include "level/spacepartitioning/SpacePartitioning.h"

#include "GameClass.h"
#include "GameObject.h"
#include "LogicManager.h"
#include "common/LevelFixture.h"
#include "common/TestComponents.h"
#include "engine/statemachine/ProbeStates.h"
#include "graphics/CameraComp.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "serializer/Serializer.h"
#include "statemachine/Actor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <sys/stat.h>

using nlohmann::json;

namespace
{
struct StreamingTest : LevelFixture
{
    // Cells from -5000 to 5000 on both axes in the space, one object each, named after its file.
    void WriteCells(const std::string& space)
    {
        // Five steps on both axes give 25 files. Each object stands 10 units inside the lower
        // corner of its cell, so its position agrees with the file it is written to.
        for (int x = -5000; x <= 5000; x += 2500)
            for (int y = -5000; y <= 5000; y += 2500)
            {
                const std::string name = std::to_string(x) + "_" + std::to_string(y);
                Write("CurrentGame/Grids/Level/" + space + "/" + name + ".json",
                      json({{"mCoords", {{"x", x}, {"y", y}}},
                            {"GameObjects", {ObjectRecord(name, x + 10.0f, y + 10.0f)}}}));
            }
    }
    // Writes the level file and loads it into mList. One camera is written however many spaces are
    // named, so the other spaces have none of their own. The cells must be on disk before the
    // call, since loading the level already reads those around the camera.
    void LoadLevel(const std::vector<std::string>& spaces, const std::string& cameraSpace, float x, float y,
                   float w = 1920, float h = 1080)
    {
        json level = {{"Spaces", json::array()}, {"Cameras", {CameraRecord(cameraSpace, x, y, w, h)}}};
        for (const std::string& space : spaces)
            level["Spaces"].push_back(SpaceRecord(space));
        Write("CurrentGame/Level.json", level);
        (*Serializer::GetInstance())->LoadLevel("Level", mList);
    }
    // Being a set, the result hides an object loaded twice; tests that care about duplicates
    // compare the size of mObjects or use an ordered list of names.
    std::set<std::string> Loaded(const std::string& space) const
    {
        std::set<std::string> names;
        for (GameObject* object : mList->GetSpace(space)->mObjects)
            names.insert(object->mName);
        return names;
    }
    CameraComp* Camera() const { return (*SpacePartitioning::GetInstance())->GetCamera(nullptr); }
};
} // namespace

TEST_F(StreamingTest, MainAreaLoadsTheCellsAroundItsCamera)
{
    struct Case
    {
        Vec2 at;
        Vec2 view;
        std::set<std::string> cells;
    };
    // The loaded area reaches further than half the view size on either side: at x = 1000 with a
    // width of 1920, half the view would end at 40, yet column -2500 is expected. A small view in
    // the middle of a cell loads that cell alone, and one at x = 2499, y = 0 crosses two edges and
    // loads four.
    const Case cases[] = {
        {{0, 0}, {1920, 1080}, {"-2500_0", "0_0", "-2500_-2500", "0_-2500"}},
        {{1000, 1000}, {1920, 1080}, {"-2500_0", "0_0", "2500_0", "-2500_-2500", "0_-2500", "2500_-2500"}},
        {{1250, 1250}, {100, 100}, {"0_0"}},
        {{-4000, 4000}, {500, 500}, {"-5000_2500"}},
        {{2499, 0}, {10, 10}, {"0_0", "2500_0", "0_-2500", "2500_-2500"}},
    };
    WriteCells("MainArea");
    for (const Case& c : cases)
    {
        // A fresh list for every case, because cells stay loaded once read and those of the case
        // before would show up in the result.
        NewList();
        LoadLevel({"MainArea"}, "MainArea", c.at.x, c.at.y, c.view.x, c.view.y);
        EXPECT_EQ(Loaded("MainArea"), c.cells) << c.at;
    }
}

TEST_F(StreamingTest, MovingTheCameraLoadsTheNextColumnAndKeepsTheOldCells)
{
    WriteCells("MainArea");
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    for (GameObject* object : mList->GetSpace("MainArea")->mObjects)
        EXPECT_EQ(object->GetComponent<ValueComp>()->mInitialized, 1);
    // From x = 0 to 2500 the visible columns change from -2500 and 0 to 0 and 2500. The two new
    // cells join the four loaded before, and column -2500 stays although the camera no longer sees
    // it, which makes six.
    Camera()->mOwner->mPosition.x += 2500;
    (*SpacePartitioning::GetInstance())->Update();
    EXPECT_EQ(Loaded("MainArea"),
              (std::set<std::string>{"-2500_0", "0_0", "-2500_-2500", "0_-2500", "2500_0", "2500_-2500"}));
    EXPECT_EQ(EditorObjects.size(), 6u);
    (*SpacePartitioning::GetInstance())->Update(); // nothing is read twice
    // Counts the objects themselves, as the set from Loaded would not show a cell that was read a
    // second time.
    EXPECT_EQ(mList->GetSpace("MainArea")->mObjects.size(), 6u);
}

TEST_F(StreamingTest, OtherSpacesAndTheEditorLoadEverythingButSpacesWithoutCamerasNothing)
{
    // The name is matched exactly: neither another case nor a longer name counts as MainArea, so
    // the first two of the level's spaces load all 25 cells instead of those around their camera.
    // NoCamera loads none, even though GetCamera would fall back to the camera of another space.
    for (const char* space : {"MainArea", "mainarea", "MainAreaX", "NoCamera"})
        WriteCells(space);
    json level = {{"Spaces", {SpaceRecord("mainarea"), SpaceRecord("MainAreaX"), SpaceRecord("NoCamera")}},
                  {"Cameras", {CameraRecord("mainarea", 0, 0), CameraRecord("MainAreaX", 0, 0)}}};
    Write("CurrentGame/Level.json", level);
    (*Serializer::GetInstance())->LoadLevel("Level", mList);
    EXPECT_EQ(Loaded("mainarea").size(), 25u);
    EXPECT_EQ(Loaded("MainAreaX").size(), 25u);
    EXPECT_TRUE(Loaded("NoCamera").empty());

    NewList();
    (*GameClass::GetInstance())->mbEditorMode = true;
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    EXPECT_EQ(Loaded("MainArea").size(), 25u);
}

TEST_F(StreamingTest, NonCellFilesAreNeverMatchedByStreaming)
{
    Write("CurrentGame/Grids/Level/MainArea/notes.txt", std::string("not a cell"));
    // The file name decides, not the content: 10 is no multiple of 2500, so no visible cell has
    // this name, although mCoords says {0, 0} and that cell is in view. Neither file is opened,
    // hence no message on stderr.
    Write("CurrentGame/Grids/Level/MainArea/10_0.json",
          json({{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", {ObjectRecord("stray", 0, 0)}}}));
    testing::internal::CaptureStderr();
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Loaded("MainArea").empty());
}

TEST_F(StreamingTest, ArchetypeInstancesComeFromTheirFilesAndMissingOnesAreSkippedSilently)
{
    json archetype = ObjectRecord("Pine", 0, 0, 9);
    archetype["mRotation"] = 0.5;
    archetype["mArchetypeName"] = "Pine";
    Write("Archetypes/Pine.json", archetype);
    // An instance carries only what differs from its archetype: position, name, tag and sorting
    // position. The rotation of 0.5 and the component value of 9 checked below therefore come from
    // Pine.json. Ghost has no archetype file and is dropped without a message.
    json instance = {{"mPosition", {{"x", 100}, {"y", 200}}},
                     {"name", "pine1"},
                     {"Tag", 2},
                     {"mSortingPos", {{"x", 0}, {"y", -5}}}};
    Write("CurrentGame/Grids/Level/MainArea/0_0.json",
          json({{"mCoords", {{"x", 0}, {"y", 0}}},
                {"Archetypes", {{"Pine", {instance}}, {"Ghost", {instance}}}}}));
    testing::internal::CaptureStderr();
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Space* space = mList->GetSpace("MainArea");
    ASSERT_EQ(space->mObjects.size(), 1u);
    GameObject* pine = space->mObjects[0];
    EXPECT_EQ(pine->mName, "pine1");
    EXPECT_EQ(pine->mPosition, Vec2(100, 200));
    EXPECT_EQ(pine->mRotation, 0.5f);
    EXPECT_EQ(pine->Tag, 2);
    EXPECT_TRUE(pine->mbArchetypeInstance);
    EXPECT_EQ(pine->GetComponent<ValueComp>()->mValue, 9);
    EXPECT_EQ(LiveArchetypeInstances("Pine"), std::vector<GameObject*>{pine});

    json saved = json::object();
    mList->ToJson(saved);
    // Saving puts the object back under its archetype, so the cell gets no GameObjects list.
    // Listed in both places, it would be created twice on the next load.
    const json cell = json::parse(Read("CurrentGame/Grids/Level/MainArea/0_0.json"));
    EXPECT_EQ(cell["Archetypes"]["Pine"][0]["name"], "pine1");
    EXPECT_FALSE(cell.contains("GameObjects"));
}

TEST_F(StreamingTest, SaveLoadSaveListsEachInstanceOnceAndDestroyedOnesResolveToNothing)
{
    json archetype = ObjectRecord("Pine", 0, 0, 9);
    archetype["mArchetypeName"] = "Pine";
    Write("Archetypes/Pine.json", archetype);
    json instance = {{"mPosition", {{"x", 100}, {"y", 200}}},
                     {"name", "pine1"},
                     {"Tag", 2},
                     {"mSortingPos", {{"x", 0}, {"y", 0}}}};
    Write("CurrentGame/Grids/Level/MainArea/0_0.json",
          json({{"mCoords", {{"x", 0}, {"y", 0}}}, {"Archetypes", {{"Pine", {instance, instance}}}}}));
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    json saved = json::object();
    mList->ToJson(saved);
    // Saved twice in a row on purpose of the count below: a save that listed the instances again
    // would raise it above 2 and write copies into the cell.
    mList->ToJson(saved);
    EXPECT_EQ(ArchetypeInstances["Pine"].size(), 2u);

    // Read again from what was saved: a fresh level lists its own two instances, once each.
    NewList();
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    mList->ToJson(saved);
    Space* space = mList->GetSpace("MainArea");
    ASSERT_EQ(space->mObjects.size(), 2u);
    // The handles of the first level no longer resolve, so the live instances are exactly the
    // objects of the new level, in the same order.
    EXPECT_EQ(LiveArchetypeInstances("Pine"), space->mObjects);

    GameObject* first = space->mObjects[0];
    const ObjectHandle handle = first->GetHandle();
    ASSERT_EQ(handle.Get(), first);
    space->DestroyObject(first);
    EXPECT_EQ(handle.Get(), nullptr) << "pending destruction resolves to nothing in the same frame";
    // DestroyObject has already taken the first object out of mObjects, so index 0 now names the
    // second instance.
    EXPECT_EQ(LiveArchetypeInstances("Pine"), std::vector<GameObject*>{space->mObjects[0]});
    EXPECT_EQ(EditorObjects.size(), 4u) << "both loads listed their objects";
    size_t live = 0;
    // EditorObjects holds handles and keeps the stale ones: 2 from the first load and 2 from the
    // second. The first pair went with its list and one of the second is pending destruction, so 4
    // entries leave 1 live object.
    for (ObjectHandle listed : EditorObjects)
        live += listed.Get() != nullptr;
    EXPECT_EQ(live, 1u) << "the first level's objects and the destroyed one are gone from the editor list";
}

TEST_F(StreamingTest, BadCellAndArchetypeFilesAreReportedAndTreatedAsMissing)
{
    // Three kinds of damage, all in view of a camera at the origin: JSON cut off in the middle, a
    // valid cell with a string for a rotation, and an archetype with a string for its scale.
    Write("CurrentGame/Grids/Level/MainArea/0_0.json", std::string("{\"mCoords\": {\"x\": 0, "));
    json badType = {{"mCoords", {{"x", 0}, {"y", -2500}}},
                    {"GameObjects", {ObjectRecord("fine", 0, -100), ObjectRecord("bad", 0, -200)}}};
    badType["GameObjects"][1]["mRotation"] = "north";
    Write("CurrentGame/Grids/Level/MainArea/0_-2500.json", badType);
    json bent = ObjectRecord("Bent", 0, 0);
    bent["mScale"] = "big";
    Write("Archetypes/Bent.json", bent);
    json instance = {{"mPosition", {{"x", -100}, {"y", 100}}},
                     {"name", "b"},
                     {"Tag", 2},
                     {"mSortingPos", {{"x", 0}, {"y", 0}}}};
    Write("CurrentGame/Grids/Level/MainArea/-2500_0.json",
          json({{"mCoords", {{"x", -2500}, {"y", 0}}},
                {"GameObjects", {ObjectRecord("kept", -100, 100)}},
                {"Archetypes", {{"Bent", {instance}}}}}));

    testing::internal::CaptureStderr();
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../Resources/CurrentGame/Grids/Level/MainArea/0_0.json: "), std::string::npos) << err;
    EXPECT_NE(err.find("../Resources/CurrentGame/Grids/Level/MainArea/0_-2500.json: "), std::string::npos)
        << err;
    EXPECT_NE(err.find("../Resources/Archetypes/Bent.json: "), std::string::npos) << err;
    // One bad object costs its whole cell, so fine is missing as well. A bad archetype costs just
    // its instances: kept, from the same cell file, still loads.
    EXPECT_EQ(Loaded("MainArea"), std::set<std::string>{"kept"});
    Space* space = mList->GetSpace("MainArea");
    EXPECT_EQ(space->mCells.count(Vec2(0, -2500)), 0u); // nothing of the bad file was filed
}

// Folders, FIFOs and wrongly rooted files where cells and archetypes belong: each is reported with its path
// and skipped (a FIFO never blocks), and the good cells still load.
TEST_F(StreamingTest, CellsAndArchetypesThatAreNoFilesAreReportedAndSkipped)
{
    const std::string grid = mRoot.Path().string() + "/Resources/CurrentGame/Grids/Level/MainArea/";
    // A folder with the name of a cell file passes a check for mere existence, so the kind of file
    // has to be looked at before reading.
    std::filesystem::create_directories(grid + "0_0.json");
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((grid + "0_-2500.json").c_str(), 0600), 0);
    // Well-formed JSON, but a cell must be an object at its root, so this file parses and is
    // refused afterwards.
    Write("CurrentGame/Grids/Level/MainArea/-2500_-2500.json", json::array({ObjectRecord("listed", 0, 0)}));
    std::filesystem::create_directories(mRoot.Path() / "Resources/Archetypes");
    ASSERT_EQ(mkfifo((mRoot.Path() / "Resources/Archetypes/Pine.json").c_str(), 0600), 0);
    json instance = {{"mPosition", {{"x", -100}, {"y", 100}}},
                     {"name", "p"},
                     {"Tag", 2},
                     {"mSortingPos", {{"x", 0}, {"y", 0}}}};
    Write("CurrentGame/Grids/Level/MainArea/-2500_0.json",
          json({{"mCoords", {{"x", -2500}, {"y", 0}}},
                {"GameObjects", {ObjectRecord("kept", -100, 100)}},
                {"Archetypes", {{"Pine", {instance}}}}}));

    testing::internal::CaptureStderr();
    LoadLevel({"MainArea"}, "MainArea", 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* report : {"MainArea/0_0.json: not a regular file (a folder)",
                               "MainArea/0_-2500.json: not a regular file (a FIFO)",
                               "MainArea/-2500_-2500.json: not a cell, its root is array",
                               "../Resources/Archetypes/Pine.json: not a regular file (a FIFO)"})
        EXPECT_NE(err.find(report), std::string::npos) << report << "\n" << err;
    EXPECT_EQ(Loaded("MainArea"), std::set<std::string>{"kept"});
}

// A camera far out or seeing far: the range stays a bounded block of whole cells whose origins are exact,
// and streaming around it ends.
TEST_F(StreamingTest, HugeCameraCoordinatesGiveABoundedRangeOfCells)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        Vec2 mAt;
        Vec2 mView;
    } cases[] = {{{1e20f, -1e20f}, {1920, 1080}}, {{0, 0}, {1e9f, 1e9f}},   {{-3e38f, 3e38f}, {3e38f, 3e38f}},
                 {{inf, -inf}, {inf, nan}},       {{nan, nan}, {100, 100}}, {{2e9f, 0}, {-1e9f, 1e9f}}};
    WriteCells("MainArea");
    for (const auto& c : cases)
    {
        NewList();
        LoadLevel({"MainArea"}, "MainArea", 0, 0);
        // The level is loaded with an ordinary camera and the extreme values are set afterwards,
        // so they reach GetVisibleCells directly and not through the level file.
        Camera()->mOwner->mPosition = c.mAt;
        Camera()->mViewSize = c.mView;
        const CellRange range =
            (*SpacePartitioning::GetInstance())->GetVisibleCells(mList->GetSpace("MainArea"));
        EXPECT_LE(range.mLastColumn - range.mFirstColumn + 1, CellRange::kMaxCellsPerAxis) << c.mAt;
        // Rows count down from the top, so the first row has the larger index and the difference
        // is taken the other way round than for the columns.
        EXPECT_LE(range.mFirstRow - range.mLastRow + 1, CellRange::kMaxCellsPerAxis) << c.mAt;
        for (int index : {range.mFirstColumn, range.mLastColumn, range.mFirstRow, range.mLastRow})
            EXPECT_LE(std::abs(index), CellRange::kMaxCellIndex + CellRange::kMaxCellsPerAxis) << c.mAt;
        // Compared without tolerance, because cells are looked up by their origin: a corner off by
        // a rounding error would be a different key and a different file name.
        EXPECT_EQ(range.mFirst,
                  Vec2(range.mFirstColumn * Space::CellSize, range.mFirstRow * Space::CellSize));
        EXPECT_EQ(range.mLast, Vec2(range.mLastColumn * Space::CellSize, range.mLastRow * Space::CellSize));
        (*SpacePartitioning::GetInstance())->Update();
    }
}

TEST_F(StreamingTest, GetCameraFallsBackToAnyCameraAndIsNullWithoutOne)
{
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    // Before a level is loaded there is no camera to fall back to. With A and B loaded, A has none
    // of its own and gets the one of B.
    EXPECT_EQ(partitioning.GetCamera(nullptr), nullptr);
    LoadLevel({"A", "B"}, "B", 0, 0);
    CameraComp* camera = partitioning.GetCamera(mList->GetSpace("B"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(partitioning.GetCamera(mList->GetSpace("A")), camera);
    NewList();
    EXPECT_EQ(partitioning.GetCamera(nullptr), nullptr); // the map goes with the list
}

namespace
{
// The frame loop's streamed reading: cells are read on a worker and built a frame or more later. These
// tests never depend on the worker's timing: they wait for the reads, or for everything, before looking.
struct StreamedTest : StreamingTest
{
    void TearDown() override
    {
        (*SpacePartitioning::GetInstance())->mBuildBudgetMs = 1.5;
        StreamingTest::TearDown();
    }
    // A level whose camera starts far from every cell, so its own load reads none.
    void LoadFarLevel()
    {
        LoadLevel({"MainArea"}, "MainArea", 100000, 100000);
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(mList->GetSpace("MainArea")->mObjects.empty());
    }
    // Unlike Loaded, this keeps the order of creation and the duplicates, so two instances named
    // pine count as two.
    std::vector<std::string> Names(const std::string& space) const
    {
        std::vector<std::string> names;
        for (GameObject* object : mList->GetSpace(space)->mObjects)
            names.push_back(object->mName);
        return names;
    }
    // Cells around the origin: one with three objects, one whose archetype instances come from a file,
    // a malformed one and a wrongly typed one.
    void WriteMixedCells()
    {
        json three = {{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", json::array()}};
        for (int i = 0; i < 3; ++i)
            three["GameObjects"].push_back(ObjectRecord("a" + std::to_string(i), 10.0f * i, 10));
        Write("CurrentGame/Grids/Level/MainArea/0_0.json", three);
        json pine = ObjectRecord("Pine", 0, 0, 9);
        pine["mArchetypeName"] = "Pine";
        Write("Archetypes/Pine.json", pine);
        json instance = {{"mPosition", {{"x", -100}, {"y", 100}}},
                         {"name", "pine"},
                         {"Tag", 2},
                         {"mSortingPos", {{"x", 0}, {"y", 0}}}};
        // Gives three objects: b and two pines. The archetype name ../Up would lead out of the
        // archetype folder and is refused with a message, without harm to the rest of the cell.
        Write("CurrentGame/Grids/Level/MainArea/-2500_0.json",
              json({{"mCoords", {{"x", -2500}, {"y", 0}}},
                    {"GameObjects", {ObjectRecord("b", -100, 100)}},
                    {"Archetypes", {{"Pine", {instance, instance}}, {"../Up", {instance}}}}}));
        // This cell and the next add no objects, just messages, so the mixed cells hold six
        // objects in all. The object named fine goes down with its cell.
        Write("CurrentGame/Grids/Level/MainArea/-2500_-2500.json", std::string("{\"mCoords\": "));
        json badType = {{"mCoords", {{"x", 0}, {"y", -2500}}},
                        {"GameObjects", {ObjectRecord("fine", 0, -100), ObjectRecord("bad", 0, -200)}}};
        badType["GameObjects"][1]["mRotation"] = "north";
        Write("CurrentGame/Grids/Level/MainArea/0_-2500.json", badType);
    }
};
} // namespace

TEST_F(StreamedTest, StreamedCellsAreTheCellsReadAtOnceInTheSameOrder)
{
    WriteMixedCells();
    struct Result
    {
        std::vector<std::string> names;
        std::string errors;
        size_t editorObjects;
        int initialised;
    };
    std::vector<Result> results;
    for (CellReading reading : {CellReading::Now, CellReading::Streamed})
    {
        NewList();
        // Both containers are global and keep their entries when the list is replaced. Uncleared,
        // the second pass would find 12 editor objects and 4 pines where 6 and 2 are expected.
        EditorObjects.clear();
        ArchetypeInstances.clear();
        LoadFarLevel();
        SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
        Camera()->mOwner->mPosition = {0, 0};
        // Capturing starts after the level is loaded, so the texts compared hold just the messages
        // of reading and building the cells.
        testing::internal::CaptureStderr();
        partitioning.Update(reading);
        // Waits for the worker and builds what is left whatever the budget, so the streamed pass
        // can be compared without running frames. After a reading at once there is nothing left to
        // do.
        partitioning.FinishPending();
        Result result{Names("MainArea"), testing::internal::GetCapturedStderr(), EditorObjects.size(), 0};
        for (GameObject* object : mList->GetSpace("MainArea")->mObjects)
            result.initialised += object->GetComponent<ValueComp>()->mInitialized;
        EXPECT_EQ(ArchetypeInstances["Pine"].size(), 2u);
        EXPECT_EQ(partitioning.CellsInFlight(), 0u);
        results.push_back(result);
    }
    // Row by row from the top, left to right: -2500_0 before 0_0.
    const std::vector<std::string> expected = {"b", "pine", "pine", "a0", "a1", "a2"};
    EXPECT_EQ(results[0].names, expected);
    EXPECT_EQ(results[1].names, expected) << "the same objects in the same order";
    EXPECT_EQ(results[1].errors, results[0].errors) << "the same messages in the same order";
    EXPECT_NE(results[0].errors.find("Refused archetype name"), std::string::npos) << results[0].errors;
    EXPECT_NE(results[0].errors.find("-2500_-2500.json: "), std::string::npos) << results[0].errors;
    EXPECT_NE(results[0].errors.find("0_-2500.json: "), std::string::npos) << results[0].errors;
    EXPECT_EQ(results[1].editorObjects, 6u);
    EXPECT_EQ(results[1].initialised, 6) << "each object initialised once";
}

TEST_F(StreamedTest, ACellAppearsWholeOrNotAtAllAndTheCellsKeepTheirOrder)
{
    WriteMixedCells();
    LoadFarLevel();
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    // No time at all: one object a frame.
    partitioning.mBuildBudgetMs = 0.0;
    Camera()->mOwner->mPosition = {0, 0};
    testing::internal::CaptureStderr();
    partitioning.Update(CellReading::Streamed);
    partitioning.WaitForReads();
    std::vector<std::vector<std::string>> seen = {Names("MainArea")};
    // The limit of 50 frames turns a cell that never finishes into a failed check below instead of
    // an endless loop.
    for (int frame = 0; frame < 50 && partitioning.CellsInFlight() > 0; ++frame)
    {
        partitioning.Update(CellReading::Streamed);
        // Recorded on a change only, so seen holds the stages and not the frames. With one object
        // built per frame, a cell filed piece by piece would show up as an extra stage such as b
        // alone. The two bad cells leave no stage.
        if (Names("MainArea") != seen.back())
            seen.push_back(Names("MainArea"));
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(partitioning.CellsInFlight(), 0u);
    // The space only ever grows by a whole cell, in the order the cells were asked for.
    const std::vector<std::vector<std::string>> expected = {
        {}, {"b", "pine", "pine"}, {"b", "pine", "pine", "a0", "a1", "a2"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(StreamedTest, ACellsObjectsRunNoLogicAndEnterNoStateBeforeTheCellIsFiled)
{
    TestFactory().Register<Actor>();
    probe::RegisterStates();
    json cell = {{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", json::array()}};
    for (int i = 0; i < 3; ++i)
    {
        json record = ObjectRecord("g" + std::to_string(i), 10.0f * i, 10);
        record["Components"].push_back({{"_type", "ProbeLogic"}});
        record["Components"].push_back({{"_type", "Actor"},
                                        {"State Machines",
                                         {{{"Name", "Body"},
                                           {"CurrentStateName", "ProbeIdle"},
                                           {"States", {{{"_type", "ProbeIdle"}}}}}}}});
        cell["GameObjects"].push_back(record);
    }
    Write("CurrentGame/Grids/Level/MainArea/0_0.json", cell);
    LoadFarLevel();
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    LogicManager& logic = **LogicManager::GetInstance();
    // Other logic may already be registered, so the checks look at the growth from here and not at
    // the total.
    const size_t logicBefore = logic.Count();
    // Taking the log also empties it, so from here on each reading holds what happened since the
    // one before.
    probe::TakeLog();
    // One object a frame, so the cell takes several frames to build; each frame runs the states and the
    // logic after the streaming, as the frame loop does.
    partitioning.mBuildBudgetMs = 0.0;
    Camera()->mOwner->mPosition = {0, 0};
    partitioning.Update(CellReading::Streamed);
    partitioning.WaitForReads();
    int frames = 0;
    for (; frames < 20 && partitioning.CellsInFlight() > 0; ++frames)
    {
        partitioning.Update(CellReading::Streamed);
        const size_t filed = mList->GetSpace("MainArea")->mObjects.size();
        // The number filed is 0 while the cell is being built and 3 once it is done. Logic
        // registered by a half-built object would make the left side larger, as that object is not
        // in the space yet.
        EXPECT_EQ(logic.Count() - logicBefore, filed) << "frame " << frames;
        (*StateManager::GetInstance())->Update();
        const std::vector<std::string> log = probe::TakeLog();
        // Since the log is emptied every frame, this asks for three entries in the very frame in
        // which the cell is filed and for none earlier.
        EXPECT_EQ(std::count(log.begin(), log.end(), "ProbeIdle.enter"), static_cast<long>(filed))
            << "frame " << frames;
    }
    EXPECT_GT(frames, 1) << "the cell was built over several frames";
    ASSERT_EQ(mList->GetSpace("MainArea")->mObjects.size(), 3u);
    for (GameObject* object : mList->GetSpace("MainArea")->mObjects)
        EXPECT_EQ(object->GetComponent<ValueComp>()->mInitialized, 1);
    (*StateManager::GetInstance())->Update();
    // One more round gives three updates and no enter, so the states were entered a single time.
    EXPECT_EQ(probe::TakeLog(), std::vector<std::string>(3, "ProbeIdle.update"));
}

TEST_F(StreamedTest, CellsInFlightGoWithTheirSpaceAndLevel)
{
    WriteCells("MainArea");
    LoadFarLevel();
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    partitioning.mBuildBudgetMs = 0.0;
    Camera()->mOwner->mPosition = {0, 0};
    partitioning.Update(CellReading::Streamed);
    partitioning.WaitForReads();
    partitioning.Update(CellReading::Streamed); // a cell half built
    // The four cells around the origin all still count, including the one under construction,
    // because a cell leaves the count when it is filed and not when its objects are built.
    EXPECT_EQ(partitioning.CellsInFlight(), 4u);
    NewList();
    EXPECT_EQ(partitioning.CellsInFlight(), 0u);
    // Must find nothing to do: a cell kept from the old level would now be built into a space that
    // went with its list.
    partitioning.FinishPending();

    // A new level streams from scratch; a level read at once first builds what is still in flight.
    LoadFarLevel();
    Camera()->mOwner->mPosition = {0, 0};
    partitioning.Update(CellReading::Streamed);
    Camera()->mOwner->mPosition = {2500, 0};
    // The budget is still 0.0, yet this single call finishes everything, so reading at once
    // ignores it. The four cells asked for at x = 0 are built first, then the two of column 2500.
    partitioning.Update(CellReading::Now);
    EXPECT_EQ(partitioning.CellsInFlight(), 0u);
    EXPECT_EQ(Loaded("MainArea"),
              (std::set<std::string>{"-2500_0", "0_0", "-2500_-2500", "0_-2500", "2500_0", "2500_-2500"}));
    // From x = 2500 the camera does not see column -2500, so a cell of that column in front proves
    // that the older request was built before the newer one.
    EXPECT_EQ(Names("MainArea").front(), "-2500_0") << "the cells asked for earlier come first";
}
