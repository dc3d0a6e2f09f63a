/*
 * Writes level files, loads them through the Serializer into the fixture's mList, and checks the
 * spaces, cameras and objects that result and the JSON that saving gives back. Loading also
 * reaches state outside the list, namely the cameras in SpacePartitioning and the values in
 * RenderProperties, so the tests check these as well. A level that cannot be read in full must be
 * reported on stderr and leave no spaces or camera behind. Tests that load more than once call
 * NewList() in between to start from an empty list.
 */
#include "level/space/SpaceList.h"

#include "GameObject.h"
#include "common/LevelFixture.h"
#include "common/TestComponents.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderProperties.h"
#include "level/space/Space.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/Serializer.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace
{
// Counts its deletions in a static shared by all instances, so a test has to reset it before it
// measures.
class Counted : public THeaderOnly<Counted, IComp>
{
public:
    ~Counted() override { ++sDeleted; }
    static inline int sDeleted = 0;
};

// Makes unsaved tiles and disposes of them through their space when it goes, as a floor grid does.
class TileMaker : public THeaderOnly<TileMaker, IComp>
{
public:
    ~TileMaker() override
    {
        // The space is looked up by name when the destructor runs, not kept as a pointer, so the
        // tile is left alone once the space can no longer be found.
        if (Space* space = FindLevelSpace(mSpace))
            space->DestroyObject(mTile);
    }
    std::string mSpace;
    GameObject* mTile = nullptr;
};

struct SpaceListTest : LevelFixture
{
    std::vector<GameObject*> Load(const json& level)
    {
        Write("CurrentGame/Level.json", level);
        return (*Serializer::GetInstance())->LoadLevel("Level", mList);
    }
    // Takes raw text rather than JSON, so that a file that does not parse can be written too.
    // Returns what the load printed on stderr.
    std::string LoadReporting(const std::string& text)
    {
        Write("CurrentGame/Level.json", text);
        testing::internal::CaptureStderr();
        (*Serializer::GetInstance())->LoadLevel("Level", mList);
        return testing::internal::GetCapturedStderr();
    }
    // "Sky" comes first and "MainArea" second, with the only camera in "MainArea". Several tests
    // rely on this order when they change a space or camera by index.
    static json TwoSpaceLevel()
    {
        json sky = SpaceRecord("Sky");
        sky["mBlendMode"] = 1;
        sky["mbDrawOutlines"] = true;
        json main = SpaceRecord("MainArea");
        main["mRenderOrder"] = 1;
        return {
            {"Spaces", {sky, main}},
            {"Cameras", {CameraRecord("MainArea", 0, 0)}},
            {"Properties",
             {{"RenderManager", {{"mGeneralShadowColor", {{"r", 0.5}, {"g", 0.25}, {"b", 0}, {"a", 1}}}}}}},
            {"mMaxHeight", 300}};
    }
};
} // namespace

TEST_F(SpaceListTest, LevelRoundTripKeepsSpacesCamerasAndSortedFourSpaceLayout)
{
    // hero is at y 500, above the level's mMaxHeight of 300, which is what makes the saved height
    // come out as 500.
    Write("CurrentGame/Grids/Level/MainArea/0_0.json",
          json({{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", {ObjectRecord("hero", 10, 500, 4)}}}));
    Load(TwoSpaceLevel());
    ASSERT_EQ(mList->mSpaces.size(), 2u);
    // hero is not in Level.json, so finding it shows that the cell file was read.
    EXPECT_NE(mList->FindObject("hero"), nullptr);
    EXPECT_TRUE(mList->mSpaces[0]->mbIsDefault); // none was marked

    ASSERT_TRUE((*Serializer::GetInstance())->SaveLevel("Level", mList));
    const std::string text = Read("CurrentGame/Level.json");
    // rfind() with position 0 can match only at the very start, so this is a prefix test; it fixes
    // the four-space indent as well.
    EXPECT_EQ(text.rfind("{\n    \"Cameras\": [\n        {\n", 0), 0u) << text.substr(0, 80);
    // The line break and exactly four spaces before the name match only top-level keys, not a key
    // of the same name nested deeper.
    const size_t cameras = text.find("\n    \"Cameras\"");
    const size_t properties = text.find("\n    \"Properties\"");
    const size_t spaces = text.find("\n    \"Spaces\"");
    const size_t height = text.find("\n    \"mMaxHeight\"");
    EXPECT_LT(cameras, properties);
    EXPECT_LT(properties, spaces);
    EXPECT_LT(spaces, height);

    const json saved = json::parse(text);
    EXPECT_EQ(saved["mMaxHeight"], 500.0); // raised while the cells were written
    EXPECT_EQ(saved["Spaces"][0]["space_name_"], "Sky");
    EXPECT_EQ(saved["Spaces"][0]["mBlendMode"], 1);
    EXPECT_EQ(saved["Spaces"][1]["space_name_"], "MainArea");
    EXPECT_EQ(saved["Cameras"][0]["mSceneSpace"], "MainArea");
    EXPECT_EQ(saved["Cameras"][0]["Components"][0]["_type"], "CameraComp");
    // 0.25 has an exact binary form, so it compares equal whether it was held as float or double.
    EXPECT_EQ(saved["Properties"]["RenderManager"]["mGeneralShadowColor"]["g"], 0.25);

    // Loading the saved file into a new list and writing it again must change nothing: the height
    // is already 500 and the default space already marked.
    NewList();
    (*Serializer::GetInstance())->LoadLevel("Level", mList);
    json again = json::object();
    mList->ToJson(again);
    EXPECT_EQ(again, saved);
}

// A camera may name a space the level does not have (renamed or removed in the file): it is still the
// level's camera, so a save writes it back after the spaces' own.
TEST_F(SpaceListTest, ACameraOfAnUnknownSpaceSurvivesASave)
{
    json level = TwoSpaceLevel();
    json stray = CameraRecord("Gone", 0, 0);
    stray["name"] = "Stray";
    level["Cameras"] = {stray, CameraRecord("MainArea", 0, 0)};
    Load(level);
    json saved = json::object();
    mList->ToJson(saved);
    ASSERT_EQ(saved["Cameras"].size(), 2u) << saved["Cameras"].dump();
    // The order has turned round: the stray camera stood first in the loaded file.
    EXPECT_EQ(saved["Cameras"][0]["mSceneSpace"], "MainArea");
    EXPECT_EQ(saved["Cameras"][1]["name"], "Stray");
    EXPECT_EQ(saved["Cameras"][1]["mSceneSpace"], "Gone");
}

TEST_F(SpaceListTest, AbsentShadowColourGetsTheLevelDefault)
{
    // White is set first, so that the default can be told from a colour that was merely left
    // alone. The RenderManager entry is present but empty, so only the colour key is absent.
    RenderProperties::Get().mGeneralShadowColor = {1, 1, 1, 1};
    Load({{"Spaces", json::array()}, {"Properties", {{"RenderManager", json::object()}}}});
    const Color expected{0.157f, 0.132f, 0.132f, 0.176f};
    EXPECT_EQ(RenderProperties::Get().mGeneralShadowColor, expected);
}

TEST_F(SpaceListTest, LevelWithoutCamerasSavesAnEmptyCameraArrayAndInitialisesItsObjects)
{
    json level = {{"Spaces", {SpaceRecord("Main")}}};
    // Without mbUsingGrid the objects stand inline in the level file, each under a "GameObject"
    // key, and no cell file is needed.
    level["Spaces"][0].erase("mbUsingGrid");
    level["Spaces"][0]["GameObjects"] = json::array({{{"GameObject", ObjectRecord("rock", 0, 0)}}});
    const std::vector<GameObject*> objects = Load(level);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(Space::GetVisibleCells(mList->mSpaces[0]).mbHasCamera);
    mList->InitializeObjects();
    EXPECT_EQ(objects[0]->GetComponent<ValueComp>()->mInitialized, 1);

    json saved = json::object();
    mList->ToJson(saved);
    // The key must hold an empty array; a missing key would read as null here and fail.
    EXPECT_EQ(saved["Cameras"], json::array());
}

TEST_F(SpaceListTest, CameraObjectWithoutCameraCompIsReportedAndSkipped)
{
    json level = TwoSpaceLevel();
    json broken = CameraRecord("Sky", 0, 0);
    broken["name"] = "Lens";
    // An empty component list leaves the object without a CameraComp. The valid camera after it
    // must still be loaded.
    broken["Components"] = json::array();
    level["Cameras"] = {broken, CameraRecord("MainArea", 0, 0)};
    Write("CurrentGame/Level.json", level);
    testing::internal::CaptureStderr();
    (*Serializer::GetInstance())->LoadLevel("Level", mList);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Lens"), std::string::npos);
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    // "Sky" has lost its own camera, so it gets the one of "MainArea".
    EXPECT_EQ(partitioning.GetCamera(mList->GetSpace("Sky")),
              partitioning.GetCamera(mList->GetSpace("MainArea")));
    // Two null pointers would also compare equal above, so this rules that out.
    EXPECT_NE(partitioning.GetCamera(mList->GetSpace("Sky")), nullptr);
}

TEST_F(SpaceListTest, DefaultSpaceMovesOnlyToAKnownSpace)
{
    json level = TwoSpaceLevel();
    // Both spaces start as default. An unknown name must leave even this as it is, while a known
    // one clears the other flag.
    level["Spaces"][0]["mbIsDefault"] = true;
    level["Spaces"][1]["mbIsDefault"] = true;
    Load(level);
    mList->SetDefaultSpace("Nowhere");
    EXPECT_TRUE(mList->mSpaces[0]->mbIsDefault);
    EXPECT_TRUE(mList->mSpaces[1]->mbIsDefault);
    mList->SetDefaultSpace("MainArea");
    EXPECT_FALSE(mList->mSpaces[0]->mbIsDefault);
    EXPECT_TRUE(mList->mSpaces[1]->mbIsDefault);
}

TEST_F(SpaceListTest, FindsObjectsInSpaceOrder)
{
    json level = {{"Spaces", {SpaceRecord("A"), SpaceRecord("B")}}};
    for (int i = 0; i < 2; ++i)
    {
        level["Spaces"][i].erase("mbUsingGrid");
        // Both objects are called "twin" and differ only in value, 0 in "A" and 1 in "B", which
        // tells which one a search found.
        level["Spaces"][i]["GameObjects"] = json::array({{{"GameObject", ObjectRecord("twin", 0, 0, i)}}});
    }
    Load(level);
    EXPECT_EQ(mList->FindObject("twin")->GetComponent<ValueComp>()->mValue, 0);
    // The search by name stops at the first space, so the id is used to reach the twin in the
    // second.
    const int id = mList->mSpaces[1]->mObjects[0]->mId;
    EXPECT_EQ(mList->FindObjectById(id), mList->mSpaces[1]->mObjects[0]);
    EXPECT_EQ(mList->FindObject("nobody"), nullptr);
    EXPECT_TRUE(mList->FindFireObjects().empty());
}

// Each case but the first two is valid JSON with one value of the wrong type, each in another part
// of the level, so that a failure late in the load is covered as well as an early one.
TEST_F(SpaceListTest, MalformedOrWronglyTypedLevelIsReportedAndTreatedAsMissing)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    json badSpace = TwoSpaceLevel();
    badSpace["Spaces"][1]["mbVisible"] = "yes";
    json badObject = TwoSpaceLevel();
    badObject["Spaces"][1].erase("mbUsingGrid");
    badObject["Spaces"][1]["GameObjects"] = json::array({{{"GameObject", {{"name", 5}}}}});
    json badProps = TwoSpaceLevel();
    badProps["Properties"]["RenderManager"]["CameraScale"] = "wide";
    json badCamera = TwoSpaceLevel();
    badCamera["Cameras"][0]["Components"][0]["mbClean"] = 1;
    const Case cases[] = {
        {"truncated", TwoSpaceLevel().dump().substr(0, 40)},
        {"empty file", ""},
        {"bad space flag", badSpace.dump()},
        {"bad inline object", badObject.dump()},
        {"bad properties", badProps.dump()},
        {"bad camera", badCamera.dump()},
    };
    for (const Case& c : cases)
    {
        NewList();
        // 7 differs from the 300 in the level, so a load that applied its values before failing
        // would show.
        RenderProperties::Get().mMaxHeight = 7.0f;
        const std::string err = LoadReporting(c.text);
        EXPECT_NE(err.find("../Resources/CurrentGame/Level.json"), std::string::npos) << c.name;
        EXPECT_TRUE(mList->mSpaces.empty()) << c.name;
        // Some of these levels hold a good camera record next to the bad value; that camera must
        // not stay registered.
        EXPECT_EQ((*SpacePartitioning::GetInstance())->GetCamera(nullptr), nullptr) << c.name;
        EXPECT_EQ(RenderProperties::Get().mMaxHeight, 7.0f) << c.name;
    }

    NewList();
    Load(TwoSpaceLevel()); // the program goes on
    EXPECT_EQ(mList->mSpaces.size(), 2u);
}

TEST_F(SpaceListTest, MissingLevelLeavesTheListUntouched)
{
    // No file of this name was written: the result is empty and the list gains no space.
    EXPECT_TRUE((*Serializer::GetInstance())->LoadLevel("Nowhere", mList).empty());
    EXPECT_TRUE(mList->mSpaces.empty());
}

TEST_F(SpaceListTest, DeletingTheSpacesAlsoDeletesTilesTheirOwnersDisposeOf)
{
    Space* space = new Space("Main");
    mList->mSpaces.push_back(space);
    auto* tile = new GameObject();
    tile->mbSaved = false;
    tile->AttachComponent(new Counted());
    // The tile can be reached in two ways, through the space's objects and through the TileMaker
    // on the floor object, whose destructor asks the space to destroy it.
    space->AddObject(tile);
    auto* floor = new GameObject();
    auto* maker = static_cast<TileMaker*>(floor->AttachComponent(new TileMaker()));
    maker->mSpace = "Main";
    maker->mTile = tile;
    space->AddObject(floor);

    Counted::sDeleted = 0;
    mList->DeleteSpaces();
    // Exactly one deletion: 0 would mean a leaked tile, 2 a tile deleted by both the space and its
    // maker.
    EXPECT_EQ(Counted::sDeleted, 1);
}
