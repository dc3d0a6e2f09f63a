/*
 * Checks how a space loads the objects of the regions it names and how the areas of those regions
 * enter the Region singleton. Each test writes small region files into a scratch resource tree,
 * loads a space whose record lists region names, and checks the returned objects, the registered
 * areas and the messages on stderr. A file's name joins region and space, so "Forest" in
 * "MainArea" is read from ForestMainArea.json. The level's name picks the folder, and the registry
 * is emptied before each test.
 */
#include "level/Region.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/LevelFixture.h"
#include "common/TestComponents.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "serializer/Serializer.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace
{
struct RegionTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        CurrentLevelName = "LevelWithSpaces";
        // The registry is a singleton holding raw pointers to areas, so those left by an earlier
        // test are deleted first and the map is then cleared, leaving no dangling entries.
        Region& region = **Region::GetInstance();
        for (auto& [name, area] : region.mAreas)
            delete area;
        region.mAreas.clear();
    }
    // Builds the layout the loader reads: the area's name with its first and last corner, and
    // beside it the objects of the region.
    static json RegionFile(const std::string& area, float x0, float y0, float x1, float y1, json objects)
    {
        return {{"AreaData",
                 {{"name", area}, {"first", {{"x", x0}, {"y", y0}}}, {"last", {{"x", x1}, {"y", y1}}}}},
                {"Objects", std::move(objects)}};
    }
    // Loads a new space from a record that lists the regions. The mbUsingGrid key is left out, and
    // the first test still finds its object in a cell. The space joins the list before loading,
    // where GetSpace later finds it.
    std::vector<GameObject*> LoadSpace(const std::string& space, const json& regions)
    {
        json record = SpaceRecord(space);
        record.erase("mbUsingGrid");
        record["Regions"] = regions;
        Space* target = new Space(space);
        mList->mSpaces.push_back(target);
        return target->ObjectsFromJson(record);
    }
    Region& Registry() { return **Region::GetInstance(); }
};
} // namespace

TEST_F(RegionTest, SpaceReadsItsRegionFilesAndRegistersTheirAreas)
{
    // The archetype carries the value 5. Its instance below lists just position, name, tag and
    // sorting position, so a 5 on the loaded object must have come from the archetype.
    json archetype = ObjectRecord("Stone", 0, 0, 5);
    Write("Archetypes/Stone.json", json({{"GameObject", archetype}}));
    json objects = {{"GameObjects", {ObjectRecord("tree", 100, 100, 1)}},
                    {"Archetypes",
                     {{"Stone",
                       {{{"mPosition", {{"x", 3000}, {"y", 0}}},
                         {"name", "s1"},
                         {"Tag", 2},
                         {"mSortingPos", {{"x", 0}, {"y", 0}}}}}}}}};
    Write("Levels/Regions/LevelWithSpaces/ForestMainArea.json", RegionFile("Forest", 1, 2, 3, 4, objects));
    Write("Levels/Regions/LevelWithSpaces/LakeMainArea.json",
          RegionFile("Forest", 9, 9, 9, 9, json::object()));

    const std::vector<GameObject*> loaded = LoadSpace("MainArea", {"Forest", "Lake", "Missing"});
    // One tree and one archetype instance, in that order. Lake has no objects, and Missing has no
    // file and adds nothing.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->mName, "tree");
    EXPECT_EQ(loaded[0]->mSceneSpace, "MainArea");
    EXPECT_EQ(loaded[1]->mName, "s1");
    EXPECT_EQ(loaded[1]->GetComponent<ValueComp>()->mValue, 5);
    EXPECT_EQ(LiveArchetypeInstances("Stone"), std::vector<GameObject*>{loaded[1]});
    Space* space = mList->GetSpace("MainArea");
    // The stone at (3000, 0) falls in the cell keyed (2500, 0) and is alone there, as the tree
    // stands at (100, 100).
    EXPECT_EQ(space->mCells.at(Vec2(2500, 0)).mObjects.size(), 1u);

    ASSERT_EQ(Registry().mAreas.size(), 1u); // the first area of a name stays
    const RegionArea& forest = *Registry().mAreas.at("Forest");
    // Lake's file also calls its area "Forest", with 9 for each coordinate; corners of (1, 2) and
    // (3, 4) show that the later file did not overwrite the first.
    EXPECT_EQ(forest.mFirst, Vec2(1, 2));
    EXPECT_EQ(forest.mLast, Vec2(3, 4));
}

TEST_F(RegionTest, AfterAResetRegionsComeFromTheTemporaryFolder)
{
    Write("Levels/Regions/LevelWithSpaces/ForestMainArea.json",
          RegionFile("Forest", 0, 0, 1, 1, {{"GameObjects", {ObjectRecord("shipped", 0, 0)}}}));
    Write("Levels/temp/LevelWithSpaces/Regions/ForestMainArea.json",
          RegionFile("Forest", 0, 0, 1, 1, {{"GameObjects", {ObjectRecord("saved", 0, 0)}}}));
    (*GameClass::GetInstance())->mbRegionsFromTemp = true;
    // Both folders hold a region file of the same name, so the object's name tells which one was
    // read.
    const std::vector<GameObject*> loaded = LoadSpace("MainArea", {"Forest"});
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->mName, "saved");
}

TEST_F(RegionTest, DefaultAreaIsNotRegisteredAndEmptyFilesGiveNothing)
{
    Write("Levels/Regions/LevelWithSpaces/AllMain.json",
          RegionFile("default", 0, 0, 1, 1, {{"GameObjects", {ObjectRecord("o", 0, 0)}}}));
    Write("Levels/Regions/LevelWithSpaces/NoneMain.json", std::string("{}"));
    // The one object comes from the file whose area is called "default": that name keeps the area
    // out of the registry but doesn't stop its objects. The other file is an empty object, which
    // is accepted and gives nothing.
    EXPECT_EQ(LoadSpace("Main", {"All", "None"}).size(), 1u);
    EXPECT_TRUE(Registry().mAreas.empty());
}

TEST_F(RegionTest, BadRegionFilesAreReportedAndTreatedAsMissing)
{
    Write("Levels/Regions/LevelWithSpaces/BrokenMain.json", std::string("{\"AreaData\": "));
    Write("Levels/Regions/LevelWithSpaces/CornerMain.json", RegionFile("Corner", 0, 0, 0, 0, json::object()));
    // The file is first written whole and then spoiled in a single value, so the string given as a
    // coordinate is the one thing wrong with it.
    json corner = json::parse(Read("Levels/Regions/LevelWithSpaces/CornerMain.json"));
    corner["AreaData"]["last"]["x"] = "far";
    Write("Levels/Regions/LevelWithSpaces/CornerMain.json", corner);
    json objects = {{"GameObjects", {ObjectRecord("ok", 0, 0), ObjectRecord("bad", 0, 0)}}};
    // An array as the tag spoils the second object alone. The first one, "ok", must not be loaded
    // either: a region file counts as a whole or not at all.
    objects["GameObjects"][1]["Tag"] = json::array();
    Write("Levels/Regions/LevelWithSpaces/HalfMain.json", RegionFile("Half", 0, 0, 1, 1, objects));
    Write("Levels/Regions/LevelWithSpaces/GoodMain.json",
          RegionFile("Good", 0, 0, 1, 1, {{"GameObjects", {ObjectRecord("good", 0, 0)}}}));

    testing::internal::CaptureStderr();
    // The good region comes last, which shows that loading goes on after each of the bad ones.
    const std::vector<GameObject*> loaded =
        LoadSpace("Main", {"Broken", "Corner", "Half", "../Escape", "Good"});
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* file : {"BrokenMain.json: ", "CornerMain.json: ", "HalfMain.json: "})
        EXPECT_NE(err.find(std::string("../Resources/Levels/Regions/LevelWithSpaces/") + file),
                  std::string::npos)
            << file << "\n"
            << err;
    // A name with a path in it would lead out of the level's region folder, so it is refused by
    // name instead of being reported as a bad file.
    EXPECT_NE(err.find("Refused region name: \"../Escape\""), std::string::npos) << err;
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->mName, "good");
    // The name and first corner of this area were readable, yet it must not be registered with
    // just part of its data.
    EXPECT_EQ(Registry().mAreas.count("Corner"), 0u);
}
