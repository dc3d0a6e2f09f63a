// A level's file and cell files change as one version: saves and copies cut short at any point, even by a
// kill, leave each level as one whole version once the next start has recovered it.
#include "serializer/LevelFiles.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/LevelFixture.h"
#include "common/Process.h"
#include "common/TestComponents.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/Serializer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
class LevelFilesTest : public LevelFixture
{
protected:
    fs::path Resources() const { return mRoot.Path() / "Resources"; }

    // Version v of the level "Level": its file names v, and the objects X, Y and Z of space "Main" carry v;
    // X sits in cell 2500_0 in odd versions and in 0_0 in even ones.
    static json LevelFile(int v)
    {
        return {{"Spaces", json::array({SpaceRecord("Main")})},
                {"Properties", {{"RenderManager", {{"CameraPosition", {{"x", v}, {"y", 0}}}}}}}};
    }
    void WriteVersion(const std::string& folder, int v) const
    {
        Write(folder + "/Level.json", LevelFile(v));
        json near = {{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", {ObjectRecord("Y", 10, 10, v)}}};
        json far = {{"mCoords", {{"x", 2500}, {"y", 0}}}, {"GameObjects", {ObjectRecord("Z", 2600, 10, v)}}};
        (v % 2 == 1 ? far : near)["GameObjects"].push_back(
            ObjectRecord("X", v % 2 == 1 ? 2700.0f : 20.0f, 10, v));
        Write(folder + "/Grids/Level/Main/0_0.json", near);
        Write(folder + "/Grids/Level/Main/2500_0.json", far);
    }
    // The version the shipped level file names (the file is only ever replaced whole).
    int ShippedVersion() const
    {
        try
        {
            return json::parse(
                Read("Levels/Level.json"))["Properties"]["RenderManager"]["CameraPosition"]["x"];
        }
        catch (const std::exception&)
        {
            return -1;
        }
    }
    // The version a folder holds, or -1 (with the reason) when its files are not one whole version.
    int VersionOf(const std::string& folder, std::string* why) const
    {
        int v = -1;
        std::multiset<std::string> names;
        try
        {
            v = json::parse(
                Read(folder + "/Level.json"))["Properties"]["RenderManager"]["CameraPosition"]["x"];
            for (const auto& entry :
                 fs::directory_iterator(Resources() / folder / "Grids" / "Level" / "Main"))
            {
                const json cell =
                    json::parse(Read(folder + "/Grids/Level/Main/" + entry.path().filename().string()));
                if (!cell.contains("GameObjects"))
                    continue;
                for (const json& object : cell["GameObjects"])
                {
                    names.insert(object["name"].get<std::string>());
                    if (object["Components"][0]["mValue"] != v)
                    {
                        *why = folder + ": " + object["name"].get<std::string>() + " is of another version";
                        return -1;
                    }
                }
            }
        }
        catch (const std::exception& error)
        {
            *why = folder + ": " + error.what();
            return -1;
        }
        if (names != std::multiset<std::string>{"X", "Y", "Z"})
        {
            *why = folder + ": the objects are not X, Y and Z once each";
            return -1;
        }
        return v;
    }
};

TEST_F(LevelFilesTest, ASaveCutShortAtAnyStepIsFinishedOrDroppedWhole)
{
    // Each row stops a commit of version 2 over version 1 at one of its steps on disk.
    struct Cut
    {
        const char* name;
        int filesMoved;
        bool marked;
        int expected;
    };
    const Cut cuts[] = {{"stage half written", 0, false, 1},
                        {"stage written, not marked", 0, false, 1},
                        {"marked", 0, true, 2},
                        {"marked, level file moved in", 1, true, 2},
                        {"marked, every file moved in", 3, true, 2}};
    const std::vector<std::string> files = {"Level.json", "Grids/Level/Main/0_0.json",
                                            "Grids/Level/Main/2500_0.json"};
    for (const Cut& cut : cuts)
    {
        SCOPED_TRACE(cut.name);
        fs::remove_all(Resources() / "Levels");
        WriteVersion("Levels", 1);
        WriteVersion("Levels/.saving/Level", 2);
        const fs::path stage = Resources() / "Levels" / ".saving" / "Level";
        if (std::string(cut.name) == "stage half written")
            fs::remove(stage / files[2]);
        if (cut.marked)
            Write("Levels/.saving/Level.ready",
                  json({{"level", "Level"}, {"write", files}, {"remove", json::array()}}));
        for (int i = 0; i < cut.filesMoved; ++i)
            fs::rename(stage / files[static_cast<size_t>(i)],
                       Resources() / "Levels" / files[static_cast<size_t>(i)]);

        LevelFiles::Recover("../Resources/Levels");
        std::string why;
        EXPECT_EQ(VersionOf("Levels", &why), cut.expected) << why;
        EXPECT_FALSE(fs::exists(Resources() / "Levels" / ".saving"));
    }
}

TEST_F(LevelFilesTest, AKilledSaveLeavesOneWholeVersionForTheNextStart)
{
    WriteVersion("Levels", 0);
    WriteVersion("CurrentGame", 0);
    Serializer& serializer = **Serializer::GetInstance();
    srand(20);
    for (int round = 0; round < 20; ++round)
    {
        const int before = ShippedVersion();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Whatever this round's checks say, the saver goes with it.
        struct Saver
        {
            pid_t mPid;
            void Kill()
            {
                if (mPid <= 0)
                    return;
                kill(mPid, SIGKILL);
                int status = 0;
                waitpid(mPid, &status, 0);
                mPid = 0;
            }
            ~Saver() { Kill(); }
        } saver{child};
        if (child == 0)
        {
            // Saves newer versions over and over as the editor's Ctrl+S does, until it is killed.
            CurrentLevelName = "Level";
            for (int v = before + 1;; ++v)
            {
                SpaceList list;
                (*GameClass::GetInstance())->mSpaces = &list;
                Space* main = new Space("Main");
                list.mSpaces.push_back(main);
                for (const char* name : {"X", "Y", "Z"})
                {
                    auto* object = new GameObject();
                    object->mName = name;
                    object->mSceneSpace = "Main";
                    const bool far = name[0] == 'Z' || (name[0] == 'X' && v % 2 == 1);
                    object->mPosition = {far ? 2700.0f : 20.0f, 10.0f};
                    auto* value = new ValueComp();
                    value->mValue = v;
                    object->AttachComponent(value);
                    main->AddObject(object);
                }
                RenderProperties::Get().mCameraPosition = {static_cast<float>(v), 0.0f};
                serializer.SaveLevel("Level", &list);
                serializer.CopyCurrentGameToLevels();
                (*GameClass::GetInstance())->mSpaces = nullptr;
            }
        }
        // Once a first save has reached the shipped levels, the kill falls at some moment of a later one.
        ASSERT_TRUE(WaitFor(20.0, [&] { return ShippedVersion() > before; }));
        usleep(static_cast<useconds_t>(rand() % 20000));
        saver.Kill();

        // The next start: the shipped levels are recovered, then copied over the working copy left behind.
        serializer.CopyLevelsToCurrentGame();
        std::string why;
        const int shipped = VersionOf("Levels", &why);
        EXPECT_GT(shipped, before) << "round " << round << ": " << why;
        EXPECT_EQ(VersionOf("CurrentGame", &why), shipped) << "round " << round << ": " << why;
        if (shipped < 0)
            break;
    }
}

TEST_F(LevelFilesTest, ACopyCarriesEachLevelWholeAndEveryOtherFileAsItIs)
{
    WriteVersion("Levels", 4);
    Write("Levels/Regions/Main/Area.json", std::string("{}"));
    Write("Levels/Grids/Level/Main/0_0.json.tmp77", std::string("{\"half"));
    WriteVersion("CurrentGame", 3);
    Write("CurrentGame/Grids/Level/Main/9_9.json", std::string("{\"GameObjects\": []}"));
    Write("CurrentGame/Leftover.json", std::string("kept"));
    LevelFiles::CopyTree("../Resources/Levels", "../Resources/CurrentGame");
    std::string why;
    EXPECT_EQ(VersionOf("CurrentGame", &why), 4) << why;
    EXPECT_FALSE(Exists("CurrentGame/Grids/Level/Main/9_9.json")) << "a level's cells are the source's whole";
    EXPECT_FALSE(Exists("CurrentGame/Grids/Level/Main/0_0.json.tmp77"));
    EXPECT_EQ(Read("CurrentGame/Leftover.json"), "kept");
    EXPECT_TRUE(Exists("CurrentGame/Regions/Main/Area.json"));
    EXPECT_FALSE(Exists("CurrentGame/.saving"));
}

TEST_F(LevelFilesTest, ASaveKeepsTheCellsItDidNotLoadAndRefusesAPartialVersion)
{
    WriteVersion("CurrentGame", 0);
    // Only cell 0_0 is loaded, as streaming in the game would leave it.
    Space* main = new Space("Main");
    mList->mSpaces.push_back(main);
    std::vector<GameObject*> loaded;
    (*SpacePartitioning::GetInstance())
        ->LoadCell(main, "../Resources/CurrentGame/Grids/Level/Main/0_0.json", loaded);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_TRUE((*Serializer::GetInstance())->SaveLevel("Level", mList));
    std::string why;
    EXPECT_EQ(VersionOf("CurrentGame", &why), 0) << why;

    // A cell that cannot be written (a name that is no UTF-8) leaves the whole previous version in place.
    for (GameObject* object : loaded)
        object->GetComponent<ValueComp>()->mValue = 1;
    loaded.front()->mName = "bad\xff";
    const std::map<std::string, std::string> before = {
        {"level", Read("CurrentGame/Level.json")},
        {"near", Read("CurrentGame/Grids/Level/Main/0_0.json")},
        {"far", Read("CurrentGame/Grids/Level/Main/2500_0.json")}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE((*Serializer::GetInstance())->SaveLevel("Level", mList));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Level Level was not saved"), std::string::npos) << err;
    const std::map<std::string, std::string> after = {
        {"level", Read("CurrentGame/Level.json")},
        {"near", Read("CurrentGame/Grids/Level/Main/0_0.json")},
        {"far", Read("CurrentGame/Grids/Level/Main/2500_0.json")}};
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Exists("CurrentGame/.saving"));
}
} // namespace
