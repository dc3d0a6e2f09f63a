/*
 * Runs the serializer on real files under the fixture's Resources folder and checks three things
 * together: the objects it hands back, the files it leaves and what it prints to stderr. Records
 * are written by the serializer or by hand, often spoilt in one spot, and then loaded. A failed
 * load must name its file and leave the target object or list as it was. Archetypes are kept in
 * memory between loads, so the order of writes, saves and level loads decides which version a test
 * sees.
 */
#include "serializer/Serializer.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/LevelFixture.h"
#include "common/TestComponents.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using nlohmann::json;

namespace
{
struct SerializerTest : LevelFixture
{
    Serializer& S() { return **Serializer::GetInstance(); }
    // Tests that add the object to a space call release() first, so that the unique_ptr does not
    // delete something the space still points to. The position matters to later checks: a failed
    // load must leave it at (1.5, -2), and a save puts it in cell 0_-2500.
    std::unique_ptr<GameObject> Object(const std::string& name, int value, const std::string& space)
    {
        auto object = std::make_unique<GameObject>();
        object->mName = name;
        object->mSceneSpace = space;
        object->mPosition = {1.5f, -2.0f};
        static_cast<ValueComp*>(object->AttachComponent(new ValueComp()))->mValue = value;
        return object;
    }
};
} // namespace

TEST_F(SerializerTest, ArchetypeReadsTheSameBareOrWrapped)
{
    // One record is stored in both accepted shapes, with the object at the root and under a
    // "GameObject" key.
    json record = ObjectRecord("Bat", 40, 50, 3);
    record["mSceneSpace"] = "Main";
    Write("Archetypes/Bare.json", record);
    Write("Archetypes/Wrapped.json", json({{"GameObject", record}}));
    GameObject bare;
    GameObject wrapped;
    ASSERT_TRUE(S().LoadArchetype("Bare", &bare));
    ASSERT_TRUE(S().LoadArchetype("Wrapped", &wrapped));
    json a;
    json b;
    bare.ToJson(a);
    wrapped.ToJson(b);
    EXPECT_EQ(a, b);
    // The comparison above would also hold if both loads had lost the same data; the 3 shows that
    // the component's value really came from the file.
    EXPECT_EQ(bare.GetComponent<ValueComp>()->mValue, 3);

    // The other direction: whichever shape SaveArchetype writes, its own reader must get the 8
    // back.
    auto saved = Object("Owl", 8, "Main");
    ASSERT_TRUE(S().SaveArchetype("Owl", saved.get()));
    GameObject owl;
    ASSERT_TRUE(S().LoadArchetype("Owl", &owl));
    EXPECT_EQ(owl.GetComponent<ValueComp>()->mValue, 8);
}

TEST_F(SerializerTest, ArchetypeFilesAreReadOnceUntilSavedOrTheNextLevelLoads)
{
    // Loads into a new object each time, so no value can linger from an earlier load. The -1 for a
    // missing component differs from every value the files below hold.
    const auto value = [&](const char* name)
    {
        GameObject object;
        EXPECT_TRUE(S().LoadArchetype(name, &object)) << name;
        const ValueComp* comp = object.GetComponent<ValueComp>();
        return comp != nullptr ? comp->mValue : -1;
    };
    Write("Archetypes/Bat.json", ObjectRecord("Bat", 40, 50, 3));
    EXPECT_EQ(value("Bat"), 3);
    // Spawns in play never go back to the disk...
    Write("Archetypes/Bat.json", ObjectRecord("Bat", 40, 50, 4));
    EXPECT_EQ(value("Bat"), 3);
    // ...but the editor's save and a level load read it afresh.
    auto saved = Object("Bat", 8, "Main");
    // Memory holds 3 and the file 4 at this point; the 8 read next shows that saving replaces
    // both.
    ASSERT_TRUE(S().SaveArchetype("Bat", saved.get()));
    EXPECT_EQ(value("Bat"), 8);
    Write("Archetypes/Bat.json", ObjectRecord("Bat", 40, 50, 5));
    // The level does not exist, yet trying to load it is enough to drop the kept archetypes, so
    // the 5 on disk replaces the 8.
    S().LoadLevel("NoSuchLevel", mList);
    EXPECT_EQ(value("Bat"), 5);

    // A broken file is reported at every use, and read again once mended.
    Write("Archetypes/Cut.json", ObjectRecord("Cut", 1, 2, 6).dump().substr(0, 20));
    // The second pass shows that a failure is not remembered: it must fail and print the file name
    // again, and the mended file must load right after it.
    for (int use = 0; use < 2; ++use)
    {
        GameObject object;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(S().LoadArchetype("Cut", &object));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Cut.json"), std::string::npos) << use;
    }
    Write("Archetypes/Cut.json", ObjectRecord("Cut", 1, 2, 6));
    EXPECT_EQ(value("Cut"), 6);
}

TEST_F(SerializerTest, BadArchetypeIsReportedAndLeavesTheObjectUnchanged)
{
    json record = ObjectRecord("Bat", 40, 50, 3);
    // Only the component's value has the wrong type. The name and position beside it are good, but
    // must not reach the object either.
    record["Components"][0]["mValue"] = "three";
    Write("Archetypes/Typed.json", record);
    Write("Archetypes/Cut.json", record.dump().substr(0, 30));
    json huge = ObjectRecord("Bat", 40, 50, 3);
    huge["Tag"] = 1e300; // an int field: the cast would be undefined
    Write("Archetypes/Huge.json", huge);
    // In the file's place a folder, or a FIFO no one writes to: refused at once, never waited on.
    std::filesystem::create_directories(mRoot.Path() / "Resources/Archetypes/Folder.json");
    // Opening a FIFO for reading normally blocks until a writer turns up, so a loader that opened
    // it without checking its type would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((mRoot.Path() / "Resources/Archetypes/Fifo.json").c_str(), 0600), 0);
    for (const char* name : {"Typed", "Cut", "Huge", "Folder", "Fifo"})
    {
        auto object = Object("Keep", 1, "Main");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(S().LoadArchetype(name, object.get()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string("../Resources/Archetypes/") + name +
                                                              ".json"),
                  std::string::npos);
        EXPECT_EQ(object->mName, "Keep");
        // One component means that the object kept its own and gained none from the rejected
        // record.
        EXPECT_EQ(object->mComponents.size(), 1u);
        EXPECT_EQ(object->mPosition, Vec2(1.5f, -2.0f));
    }
}

TEST_F(SerializerTest, LevelsThatAreNoLevelAreReportedAndLeaveTheListEmpty)
{
    // The element inside would pass as an object with spaces; it is the array around it that makes
    // the file no level.
    Write("CurrentGame/Array.json", std::string("[{\"Spaces\": []}]"));
    Write("CurrentGame/Number.json", std::string("42"));
    std::filesystem::create_directories(mRoot.Path() / "Resources/CurrentGame/Folder.json");
    ASSERT_EQ(mkfifo((mRoot.Path() / "Resources/CurrentGame/Fifo.json").c_str(), 0600), 0);
    const struct
    {
        // Each report begins with the file name and is joined to the folder's path below, so path
        // and reason must stand side by side in the message.
        const char* mName;
        const char* mReport;
    } cases[] = {{"Array", "Array.json: not a level, its root is array"},
                 {"Number", "Number.json: not a level, its root is number"},
                 {"Folder", "Folder.json: not a regular file (a folder)"},
                 {"Fifo", "Fifo.json: not a regular file (a FIFO)"}};
    for (const auto& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(S().LoadLevel(c.mName, mList).empty());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("../Resources/CurrentGame/") + c.mReport), std::string::npos) << err;
        EXPECT_TRUE(mList->mSpaces.empty());
    }
}

TEST_F(SerializerTest, TempRecordsRoundTripAndAreConsumedByTheirRead)
{
    // No temp folder exists yet, so the first save has to create it. The folder is removed twice
    // more below to ask the same of the other two kinds of record.
    ASSERT_FALSE(Exists("temp"));
    auto one = Object("one", 1, "Main");
    ASSERT_TRUE(S().SaveTempObject("undo0", one.get(), 77, 1));
    EXPECT_TRUE(Exists("temp/undo0.json"));
    GameObject readBack;
    int action = -1;
    // The id 77 comes back as the return value and the action 1 through the pointer.
    EXPECT_EQ(S().LoadTempObject("undo0", &readBack, &action), 77);
    EXPECT_EQ(action, 1);
    EXPECT_EQ(readBack.mSceneSpace, "Main");
    EXPECT_EQ(readBack.GetComponent<ValueComp>()->mValue, 1);
    EXPECT_FALSE(Exists("temp/undo0.json"));
    action = -1;
    // The first read deleted the file, so this one finds no record: it returns 0 and does not
    // touch the action, which was reset to -1 to show that.
    EXPECT_EQ(S().LoadTempObject("undo0", &readBack, &action), 0);
    EXPECT_EQ(action, -1);

    std::filesystem::remove_all(mRoot.Path() / "Resources" / "temp");
    auto two = Object("two", 2, "Sky");
    ASSERT_TRUE(S().SaveTempObjects("redo1", {one.get(), two.get()}, 6));
    // The loader allocates these objects and the caller owns them, hence the deletes below.
    std::vector<GameObject*> objects;
    S().LoadTempObjects("redo1", &objects);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->mName, "one");
    EXPECT_EQ(objects[1]->mSceneSpace, "Sky");
    for (GameObject* object : objects)
        delete object;
    EXPECT_FALSE(Exists("temp/redo1.json"));
    // An empty list is still a valid record, with null rather than an empty array under
    // "GameObjects".
    ASSERT_TRUE(S().SaveTempObjects("redo2", {}, 6));
    EXPECT_EQ(json::parse(Read("temp/redo2.json")), json({{"action", 6}, {"GameObjects", nullptr}}));

    std::filesystem::remove_all(mRoot.Path() / "Resources" / "temp");
    ASSERT_TRUE(S().SaveTempTransforms("undo3", {}));
    // The action 5 is put in by SaveTempTransforms itself, while SaveTempObjects takes its action
    // from the caller. With no moves the record holds nothing else.
    EXPECT_EQ(json::parse(Read("temp/undo3.json")), json({{"action", 5}}));
    std::vector<TransformRecord> moves;
    S().LoadTempTransforms("undo3", &moves);
    EXPECT_TRUE(moves.empty());
    // A record without moves counts as read, so it is consumed like a full one.
    EXPECT_FALSE(Exists("temp/undo3.json"));
    ASSERT_TRUE(S().SaveTempTransforms("undo4", {{5, {1, 2}}, {9, {-3, 4}}}));
    S().LoadTempTransforms("undo4", &moves);
    ASSERT_EQ(moves.size(), 2u);
    // Order is kept: the second pair saved, id 9 at (-3, 4), is the second one loaded.
    EXPECT_EQ(moves[1].mId, 9);
    EXPECT_EQ(moves[1].mPosition, Vec2(-3, 4));
}

TEST_F(SerializerTest, BadTempRecordsAreReportedAndKept)
{
    auto one = Object("one", 1, "Main");
    // Saved properly first and then changed in one field, so that the number under "space" is the
    // only thing that can make this load fail.
    S().SaveTempObject("undo0", one.get(), 77, 1);
    json record = json::parse(Read("temp/undo0.json"));
    record["space"] = 3;
    Write("temp/undo0.json", record);
    // This text parses but has a string for an id; the next one breaks off inside its array and
    // does not parse at all.
    Write("temp/undo1.json", std::string("{\"action\": 5, \"Objs\": [{\"id\": \"x\"}]}"));
    Write("temp/undo2.json", std::string("{\"action\": 6, \"GameObjects\": [1, 2"));

    // One capture spans all three loads, so a report for one file cannot stand in for another:
    // each name is looked up below.
    testing::internal::CaptureStderr();
    GameObject target;
    target.mName = "untouched";
    int action = -1;
    EXPECT_EQ(S().LoadTempObject("undo0", &target, &action), 0);
    std::vector<TransformRecord> moves;
    S().LoadTempTransforms("undo1", &moves);
    std::vector<GameObject*> objects;
    S().LoadTempObjects("undo2", &objects);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* name : {"undo0", "undo1", "undo2"})
    {
        EXPECT_NE(err.find(std::string("../Resources/temp/") + name + ".json"), std::string::npos) << err;
        // Unlike a good record, a bad one is not deleted by the attempt to read it.
        EXPECT_TRUE(Exists(std::string("temp/") + name + ".json"));
    }
    EXPECT_EQ(target.mName, "untouched");
    EXPECT_EQ(action, -1);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(objects.empty());
}

TEST_F(SerializerTest, UnsafeNamesAreRefusedAndNothingIsWrittenOutside)
{
    auto object = Object("o", 1, "Main");
    const char* names[] = {"../Escaped", "/tmp/tarkel-escaped", "a\\b", "Sub/../../Escaped", "bad\x01", ""};
    for (const char* name : names)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(S().SaveArchetype(name, object.get())) << name;
        EXPECT_FALSE(S().LoadArchetype(name, object.get())) << name;
        EXPECT_FALSE(S().SaveLevel(name, mList)) << name;
        EXPECT_TRUE(S().LoadLevel(name, mList).empty()) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos) << name;
    }
    // Seen from Archetypes or CurrentGame, both "../Escaped" and "Sub/../../Escaped" lead to this
    // file in Resources.
    EXPECT_FALSE(Exists("Escaped.json"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/tarkel-escaped.json"));

    // A space name read from a level file must not become a folder outside the grid folder.
    Space* space = new Space("../../Outside");
    mList->mSpaces.push_back(space);
    space->AddObject(Object("x", 1, "").release());
    testing::internal::CaptureStderr();
    json record;
    space->ToJson(record);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused space name"), std::string::npos);
    // Two steps up from Grids/Level is CurrentGame, so this is where the refused name would have
    // made its folder.
    EXPECT_FALSE(Exists("CurrentGame/Outside"));
}

TEST_F(SerializerTest, LevelThatCannotBeWrittenIsReportedAndItsCellsAreStillRewritten)
{
    Space* space = new Space("Main");
    mList->mSpaces.push_back(space);
    space->AddObject(Object("rock", 1, "Main").release());
    // A folder takes the level file's place, and the entry x inside keeps it from being removed as
    // an empty folder could be.
    std::filesystem::create_directories(mRoot.Path() / "Resources" / "CurrentGame" / "Level.json" / "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(S().SaveLevel("Level", mList));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Could not write ../Resources/CurrentGame/Level.json"),
        std::string::npos);
    // A cell is named by its lowest x and y in steps of 2500. For (1.5, -2) x gives 0, and y
    // rounds down to -2500, not toward zero. The cell must be there although SaveLevel returned
    // false.
    EXPECT_TRUE(Exists("CurrentGame/Grids/Level/Main/0_-2500.json"));
}

TEST_F(SerializerTest, CreateFromArchetypeSpawnsAnInitialisedObjectInItsSpace)
{
    Space* main = new Space("Main");
    Space* hud = new Space("HUD");
    // The default space comes second in the list, so an object that lands in it was not simply
    // given the first space.
    hud->mbIsDefault = true;
    mList->mSpaces = {main, hud};
    json record = ObjectRecord("Spark", 2600, 10, 4);
    record["mSceneSpace"] = "Main";
    Write("Archetypes/Spark.json", record);

    GameObject* spark = CreateFromArchetype("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(main->FindObject("Spark"), spark);
    // x 2600 lies between 2500 and 5000 and y 10 between 0 and 2500, which gives the cell (2500,
    // 0).
    EXPECT_EQ(main->mCells.at(Vec2(2500, 0)).mObjects[0], spark);
    // Exactly 1: spawning initialises the component, and does so once.
    EXPECT_EQ(spark->GetComponent<ValueComp>()->mInitialized, 1);

    GameObject* stray = CreateFromArchetype("NoSuchArchetype"); // no file: defaults, no space name
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(hud->mObjects.size(), 1u);

    (*GameClass::GetInstance())->DestroyObject(spark);
    // Destruction is deferred: the object can no longer be found by name but waits in the space's
    // queue, which is why its flag can still be read through the pointer.
    EXPECT_TRUE(spark->mbPendingDestroy);
    EXPECT_EQ(main->FindObject("Spark"), nullptr);
    EXPECT_EQ(main->mDestroyQueue.size(), 1u);
}
