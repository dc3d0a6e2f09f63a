/*
 * Runs a wave manager frame by frame and reads its behaviour mostly from the number of enemies in
 * the world. The fixture supplies an archetype without a state machine, so spawning and the tests'
 * own removals are what change that number, and the frames between changes measure the waits at 60
 * a second. A test loads a manager, clears mbHold to release it, and destroys the enemies to let
 * the next wave come. Other tests check reading, writing and copying the settings on bare
 * components, and a separate spawner that works without waves.
 */
#include "galtxalogic/WaveManager.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/EnemyWorld.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "galtxalogic/GaltzagorriSpawner.h"
#include "logiccomponents/Health.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// Away from the origin, so that spawn points taken as world positions would show: the point (100,
// 0) has to give an enemy at (1100, 500).
const Vec2 kManagerAt{1000.0f, 500.0f};

// Takes its argument by value, so adding the type leaves the caller's settings, such as the shared
// constant below, unchanged.
nlohmann::json Manager(nlohmann::json settings)
{
    settings["_type"] = "WaveManager";
    return settings;
}

// Waves of 3 and 2 form one group of two, so the hold is due only after both. The 2.0 differs from
// the 5 seconds expected once the level runs, which makes the replacement visible.
const nlohmann::json kTwoWaves = {{"mTimeBetweenWaves", 2.0},
                                  {"mSpawnPoints", {{{"x", 100}, {"y", 0}}, {{"x", -100}, {"y", 50}}}},
                                  {"mEnemiesPerWave", {3, 2}},
                                  {"mGroups", {2}}};

// Galtzagorri without states: they stand where they were spawned until the test kills them.
class WaveManagerTest : public EnemyWorld
{
protected:
    // The archetype has to be written before the first frame in which a manager or spawner creates
    // an enemy from it.
    void SetUp() override
    {
        EnemyWorld::SetUp();
        std::srand(11);
        WriteArchetype("Galtzagorri", Object("Galtzagorri", "MainArea", {0, 0},
                                             nlohmann::json::array({{{"_type", "Health"}},
                                                                    {{"_type", "EnemyLogic"}},
                                                                    Body(0, 1.0f),
                                                                    {{"_type", "GaltzagorriLogic"}}}),
                                             0));
        Load(HeroRecord({-3000, 0}));
    }

    WaveManager* LoadManager(const nlohmann::json& settings)
    {
        // Null comes back both when loading fails and when the object has no such component. The
        // pointer is good only while the object lives.
        GameObject* object =
            Load(Object("Waves", "MainArea", kManagerAt, nlohmann::json::array({Manager(settings)})));
        return object != nullptr ? object->GetComponent<WaveManager>() : nullptr;
    }

    // Removes the enemies without touching their hit points, so the manager has to notice that
    // they are gone.
    void KillAll()
    {
        for (GameObject* enemy : All("Galtzagorri"))
            RemoveObjectNow(enemy);
    }
    // GetInstance yields a pointer to the game pointer, hence the extra dereference.
    static void RemoveObjectNow(GameObject* enemy) { (*GameClass::GetInstance())->DestroyObject(enemy); }

    // Frames until the count of Galtzagorri changes (at most limit); the number of frames run.
    int FramesUntilCountChanges(int limit)
    {
        // Counting at entry lets back-to-back calls measure the gap from one spawn to the next. A
        // removal ends the wait as well as a spawn does.
        const int before = Count("Galtzagorri");
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (Count("Galtzagorri") != before)
                return i;
        }
        return -1;
    }
};

// Released, the manager waits, spawns a wave 0.5 s apart, waits for all to die, and holds after the group.
TEST_F(WaveManagerTest, ReleasedWavesSpawnHalfASecondApartAndHoldAfterTheGroup)
{
    WaveManager* waves = LoadManager(kTwoWaves);
    ASSERT_NE(waves, nullptr);
    StartLevel();
    // A running manager waits 5 s between waves, whatever the file says.
    EXPECT_FLOAT_EQ(waves->mTimeBetweenWaves, 5.0f);
    Frames(120);
    EXPECT_EQ(Count("Galtzagorri"), 0) << "holding until released";

    waves->mbHold = false;
    // Counted from the release: 300 frames, not 180, shows that the 120 frames spent holding do
    // not count towards the wait.
    const int first = FramesUntilCountChanges(400);
    EXPECT_NEAR(first, 300, 2) << "5 s between waves";
    EXPECT_NEAR(FramesUntilCountChanges(60), 30, 1);
    EXPECT_NEAR(FramesUntilCountChanges(60), 30, 1);
    EXPECT_EQ(Count("Galtzagorri"), 3);
    // 120 frames are four spawn gaps, enough for a fourth enemy to appear if the wave went on.
    EXPECT_EQ(FramesUntilCountChanges(120), -1) << "the wave holds three";
    for (GameObject* enemy : All("Galtzagorri"))
    {
        EXPECT_TRUE(enemy->GetComponent<GaltzagorriLogic>()->mbWaveSpawned);
        const Vec2 offset = enemy->mPosition - kManagerAt;
        EXPECT_TRUE(offset == Vec2(100, 0) || offset == Vec2(-100, 50)) << offset.x << ", " << offset.y;
    }
    EXPECT_FALSE(waves->AllEnemiesDead());

    KillAll();
    Frames(1);
    EXPECT_TRUE(waves->AllEnemiesDead());
    // The 5 seconds start again when the wave is dead, not when its last enemy was spawned; the
    // 120 idle frames above would otherwise shorten this.
    EXPECT_NEAR(FramesUntilCountChanges(400), 300, 2);
    EXPECT_NEAR(FramesUntilCountChanges(60), 30, 1);
    EXPECT_EQ(Count("Galtzagorri"), 2);
    // Both waves of the group have been spawned by now, but the hold must wait until the second
    // one is dead.
    EXPECT_FALSE(waves->mbHold);

    // One wounded below 0 counts as gone; one at exactly 0 still stands until its death removes it.
    std::vector<GameObject*> last = All("Galtzagorri");
    last[0]->GetComponent<Health>()->mHitPoints = -1.0f;
    last[1]->GetComponent<Health>()->mHitPoints = 0.0f;
    Frames(2);
    EXPECT_FALSE(waves->mbHold);
    RemoveObjectNow(last[0]);
    RemoveObjectNow(last[1]);
    Frames(2);
    EXPECT_TRUE(waves->mbHold) << "2 waves played, 2 mod 2 is 0";
    EXPECT_TRUE(waves->AllEnemiesDead());

    // Released after its last wave it spawns nothing more.
    waves->mbHold = false;
    // Twice the wait between waves, so a further wave would have had time to show.
    Frames(600);
    EXPECT_EQ(Count("Galtzagorri"), 0);
    EXPECT_TRUE(waves->AllEnemiesDead());
}

// Data the manager cannot play as given: it skips what it cannot do instead of dividing by zero, and goes
// on with the waves it can.
TEST_F(WaveManagerTest, WavesItCannotSpawnAreSkipped)
{
    struct Case
    {
        const char* what;
        nlohmann::json settings;
        int spawned;
        bool holds;
    };
    // The expected hold follows the group: with a group of 1 or 2 it comes back after that many
    // waves, even if a wave was empty, while a group of 0 or no groups at all never brings it
    // back. In the second case the wave of 0 is passed over and the wave of 1 still spawns, which
    // gives a total of 1.
    const Case cases[] = {
        {"no spawn points", {{"mTimeBetweenWaves", 1}, {"mEnemiesPerWave", {2}}, {"mGroups", {1}}}, 0, true},
        {"a wave of 0",
         {{"mTimeBetweenWaves", 1},
          {"mSpawnPoints", {{{"x", 0}, {"y", 0}}}},
          {"mEnemiesPerWave", {0, 1}},
          {"mGroups", {2}}},
         1,
         true},
        {"a group of 0",
         {{"mTimeBetweenWaves", 1},
          {"mSpawnPoints", {{{"x", 0}, {"y", 0}}}},
          {"mEnemiesPerWave", {1}},
          {"mGroups", {0}}},
         1,
         false},
        {"no groups",
         {{"mTimeBetweenWaves", 1}, {"mSpawnPoints", {{{"x", 0}, {"y", 0}}}}, {"mEnemiesPerWave", {1}}},
         1,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WaveManager* waves = LoadManager(c.settings);
        ASSERT_NE(waves, nullptr);
        waves->mbHold = false;
        int spawned = 0;
        for (int i = 0; i < 1200; ++i)
        {
            Frames(1);
            // Each frame's enemies are added and then destroyed, so the sum is a running total of
            // spawns and not a count of the living. The kills also let each wave end, so that the
            // next can start.
            spawned += Count("Galtzagorri");
            KillAll();
        }
        EXPECT_EQ(spawned, c.spawned);
        EXPECT_EQ(waves->mbHold, c.holds);
        // The world is shared by all the cases; a manager left behind could add its spawns to the
        // next case's total.
        RemoveObjectNow(waves->GetOwner());
        Frames(2);
    }
}

// The spawned list holds handles: an enemy deleted by somebody else is simply gone from it.
TEST_F(WaveManagerTest, DeletedEnemiesLeaveTheList)
{
    WaveManager* waves = LoadManager({{"mTimeBetweenWaves", 0},
                                      {"mSpawnPoints", {{{"x", 0}, {"y", 0}}}},
                                      {"mEnemiesPerWave", {2}},
                                      {"mGroups", {1}}});
    waves->mbHold = false;
    // Leaves room for a wait of 300 frames and one gap of 30 between the two enemies.
    Frames(400);
    ASSERT_EQ(waves->mSpawned.size(), 2u);
    KillAll();
    // Deleted outright before the manager's next look.
    Frames(3);
    EXPECT_TRUE(waves->AllEnemiesDead());
    // One wave played with a group of 1 ends the group, so the manager holds again.
    EXPECT_TRUE(waves->mbHold);
}

// Works on components that belong to no object. Reading the record twice must leave 2 spawn
// points, not 4, so the lists are replaced and not extended.
TEST_F(WaveManagerTest, ReadingTwiceReplacesAndCopiesKeepTheSettings)
{
    WaveManager waves;
    waves.FromJson(Manager(kTwoWaves));
    waves.FromJson(Manager(kTwoWaves));
    EXPECT_EQ(waves.mSpawnPoints.size(), 2u) << "an undo reads the same record again";
    EXPECT_EQ(waves.mEnemiesPerWave, (std::vector<int>{3, 2}));
    nlohmann::json written;
    waves.ToJson(written);
    EXPECT_EQ(written["mSpawnPoints"], kTwoWaves["mSpawnPoints"]);
    EXPECT_EQ(written["mGroups"], kTwoWaves["mGroups"]);
    EXPECT_EQ(written["_type"], "WaveManager");

    // Clone hands over a raw pointer that the caller has to delete, which the unique_ptr takes
    // care of.
    std::unique_ptr<IComp> copy(waves.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(&waves));
    WaveManager other;
    other.CopyFrom(&waves);
    EXPECT_TRUE(other.Equals(&waves));
    other.mGroups = {1};
    EXPECT_FALSE(other.Equals(&waves));

    // A missing required key is the library's type error, and the lists stay as they were.
    WaveManager broken;
    // A good read comes first, so that the failing one has lists it could lose.
    broken.FromJson(Manager(kTwoWaves));
    EXPECT_THROW(broken.FromJson(nlohmann::json{{"mTimeBetweenWaves", 1}}), nlohmann::json::type_error);
    EXPECT_EQ(broken.mEnemiesPerWave, (std::vector<int>{3, 2}));
}

TEST_F(WaveManagerTest, SpawnerPlacesOneEveryFiveSecondsNearItself)
{
    Load(Object("spawner", "MainArea", kManagerAt,
                nlohmann::json::array({{{"_type", "GaltzagorriSpawner"}}})));
    // 295 and then 305 frames bracket the 300 of the first 5 seconds; the 300 after that reach the
    // second spawn, due at about 600.
    Frames(295);
    EXPECT_EQ(Count("Galtzagorri"), 0) << "not before 5 s have passed";
    Frames(10);
    ASSERT_EQ(Count("Galtzagorri"), 1);
    GameObject* enemy = All("Galtzagorri").front();
    // The limit holds for each axis on its own, so the area is a square of 700 a side and a corner
    // may lie farther away than 350.
    EXPECT_LE(std::abs(enemy->mPosition.x - kManagerAt.x), 350.0f);
    EXPECT_LE(std::abs(enemy->mPosition.y - kManagerAt.y), 350.0f);
    EXPECT_FALSE(enemy->GetComponent<GaltzagorriLogic>()->mbWaveSpawned);
    Frames(300);
    EXPECT_EQ(Count("Galtzagorri"), 2);
}
} // namespace
