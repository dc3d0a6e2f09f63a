// Every component type and state class of the game's tables is used by some record: a shipped level, cell
// or archetype, or, for those the shipped world has no place for, the test cell
// tests/fixtures/spare/SpareComponents.json, which the second test loads and runs.
#include "ComponentList.h"
#include "Factory.h"
#include "GameObject.h"
#include "IComp.h"
#include "Singleton.h"
#include "TypeRegistry.h"
#include "common/GameWorld.h"
#include "graphics/CameraComp.h"
#include "graphics/FloorGrid.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/EnemyDirectionState.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace
{
const fs::path kSource = TARKEL_SOURCE_DIR;
const fs::path kSpare = kSource / "tests/fixtures/spare/SpareComponents.json";

nlohmann::json ReadJson(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

// Every "_type" named anywhere in the document: components, states, nested particle links.
void CollectTypes(const nlohmann::json& json, std::set<std::string>& out)
{
    if (json.is_object())
    {
        const auto type = json.find("_type");
        if (type != json.end() && type->is_string())
            out.insert(type->get<std::string>());
    }
    if (json.is_structured())
        for (const auto& member : json)
            CollectTypes(member, out);
}

std::set<std::string> TypesUnder(const std::vector<fs::path>& roots)
{
    std::set<std::string> types;
    for (const fs::path& root : roots)
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                CollectTypes(ReadJson(entry.path()), types);
    return types;
}
} // namespace

TEST(ComponentCoverage, EveryComponentAndStateIsUsedByAShippedOrTestRecord)
{
    DestroySingleton<Factory>();
    Factory& factory = **Factory::GetInstance();
    InstallComponentList();
    factory.RegisterAllComponents();
    Factory::SetComponentRegistration(nullptr);
    const std::vector<std::string> states = StateManager::StateClassNames();
    ASSERT_EQ(factory.Creators().size(), 67u);
    ASSERT_GE(states.size(), 58u);

    const std::set<std::string> used = TypesUnder(
        {kSource / "Resources/Levels", kSource / "Resources/Archetypes", kSource / "tests/fixtures"});
    for (const auto& entry : factory.Creators())
        EXPECT_TRUE(used.count(entry.first)) << "no record uses the component " << entry.first;
    // Only classes count: a name the editor offers without a class adds nothing to a machine.
    for (const std::string& state : states)
        EXPECT_TRUE(used.count(state)) << "no record uses the state " << state;
    DestroySingleton<Factory>();
}

namespace
{
class SpareComponentsTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        srand(7);
        const nlohmann::json cell = ReadJson(kSpare);
        ASSERT_TRUE(cell.contains("GameObjects"));
        mRecords = cell["GameObjects"].get<std::vector<nlohmann::json>>();
        // What the spawner makes.
        WriteArchetype("Galtzagorri",
                       Object("Galtzagorri", "MainArea", {}, nlohmann::json::array({SpriteRecord()}), 0));
    }
    std::vector<nlohmann::json> mRecords;
};

std::string TypeOf(IComp* component)
{
    return component->RegisterType()->mName;
}

TEST_F(SpareComponentsTest, TheTestCellLoadsWholeAndEachSpareComponentDoesItsPart)
{
    Load(HudRecords()); // what the hero looks up
    testing::internal::CaptureStderr();
    std::vector<GameObject*> objects = Load(mRecords);
    ASSERT_EQ(objects.size(), mRecords.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        std::set<std::string> expected, built;
        for (const nlohmann::json& component : mRecords[i]["Components"])
            expected.insert(component["_type"].get<std::string>());
        for (IComp* component : objects[i]->mComponents)
            built.insert(TypeOf(component));
        EXPECT_EQ(built, expected) << objects[i]->mName;
    }
    StartLevel();
    Frames(2);

    // The watcher's state keeps the way to the hero.
    auto* machine = Find("Watcher")->GetComponent<Actor>()->mStateMachines.at(0);
    auto* direction = dynamic_cast<EnemyDirectionState*>(machine->FindState("EnemyDirectionState"));
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->mDirection, Vec2(-400, 300));
    // The background camera stands where the synchronised view stands, at its size.
    GameObject* back = Find("BackCamera");
    EXPECT_EQ(back->mPosition, Vec2(250, -40));
    EXPECT_EQ(back->GetComponent<CameraComp>()->mViewSize, Vec2(1600, 900));
    // The runner's skeleton runs in the facing of its movement.
    EXPECT_EQ(Find("Runner")->GetComponent<SpineAnimation>()->mCurrentAnimation.rfind("ZodorRun", 0), 0u);
    // The floor made its two tiles.
    size_t tiles = 0;
    for (const auto& [x, column] : Find("Floor")->GetComponent<Grid::FloorGrid>()->Tiles)
        for (const auto& [y, tile] : column)
            tiles += tile != nullptr;
    EXPECT_EQ(tiles, 2u);

    Frames(60);
    EXPECT_EQ(Find("Fading"), nullptr) << "the fade of half a second is over";
    EXPECT_NE(Find("Sparks"), nullptr) << "the sparks still fly";
    Frames(120);
    EXPECT_EQ(Find("Sparks"), nullptr) << "the last spark has died";
    EXPECT_NE(Find("Crate"), nullptr) << "nothing hit the crate";
    EXPECT_EQ(Find("Galtzagorri"), nullptr);
    Frames(130);
    EXPECT_NE(Find("Galtzagorri"), nullptr) << "the spawner's period has passed";
    EXPECT_NE(Find("Title"), nullptr);

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Asserts().empty()) << Asserts().front();
}
} // namespace
