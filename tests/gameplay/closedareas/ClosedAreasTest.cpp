/*
 * Checks an arena that shuts barriers around the hero when he comes within range and opens again
 * once enough enemies have died. The fixture writes the barrier archetype, loads a hero outside
 * the range and keeps his PlayerInfo, whose kill counter the tests raise by hand in place of real
 * fights. Moving the hero, raising that counter and running frames drive the arena through
 * closing, counting and opening. The remaining tests cover reading, copying and comparing its
 * settings, and a hero who lacks PlayerInfo.
 */
#include "closedareas/ClosedAreas.h"
#include "GameObject.h"
#include "common/EnemyWorld.h"
#include "graphics/particles/ParticleSystem.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// Half of pi, in radians.
constexpr float kQuarterTurn = 1.5707964f;

// The keys and nesting must match what ClosedAreas writes, because the copy test compares its
// output with these records for equality.
nlohmann::json Barrier(Vec2 at, Vec2 scale, float orientation)
{
    return {{"mPosition", {{"x", at.x}, {"y", at.y}}},
            {"mScale", {{"x", scale.x}, {"y", scale.y}}},
            {"mOrientation", orientation},
            {"mTextureName", ""}};
}

// The baseline of 7 is there to be ignored: the first test expects 0 after loading. The barriers
// stand 300 units to either side of the arena's centre at x = -13000, the second one turned.
nlohmann::json Arena(int enemies, float range)
{
    return {
        {"_type", "ClosedAreas"},
        {"enemy_count", enemies},
        {"initial_enemies", 7},
        {"range", range},
        {"Barriers", {Barrier({-13300, 0}, {40, 600}, 0.0f), Barrier({-12700, 0}, {600, 40}, kQuarterTurn)}}};
}

class ClosedAreasTest : public EnemyWorld
{
protected:
    // The archetype has to exist before an arena closes, since closing creates its barriers from
    // it. The hero starts 1000 units from the arena's centre, well outside the default range of
    // 300.
    void SetUp() override
    {
        EnemyWorld::SetUp();
        WriteArchetype("barrier",
                       Object("barrier", "MainArea", {0, 0},
                              nlohmann::json::array(
                                  {Box({1, 1}, false), Particles({"curtain", "sparks"}), SpriteRecord()})));
        mHero = Load(HeroRecord({-13000, 1000}));
        mInfo = mHero->GetComponent<PlayerInfo>();
    }

    ClosedAreas* LoadArena(int enemies, float range = 300.0f)
    {
        GameObject* arena = Load(
            Object("closedarea1", "MainArea", {-13000, 0}, nlohmann::json::array({Arena(enemies, range)})));
        return arena->GetComponent<ClosedAreas>();
    }

    // True only if the first system is active and no system in the chain is paused, so one stopped
    // link is enough for false. The barrier must have at least one particle system, as the first
    // is read before the loop tests for null.
    static bool CurtainRuns(GameObject* barrier)
    {
        auto* first = barrier->GetComponent<ParticleSystem>();
        bool runs = first->mbEditorActive;
        for (ParticleSystem* link = first; link != nullptr; link = link->NextPartSystem)
            runs = runs && !link->mbPause;
        return runs;
    }

    GameObject* mHero = nullptr;
    PlayerInfo* mInfo = nullptr;
};

// The arena closes at its range, counts only kills made after it closed and opens 1 s after the last.
TEST_F(ClosedAreasTest, ClosesAtItsRangeAndOpensASecondAfterItsKills)
{
    ClosedAreas* arena = LoadArena(2);
    EXPECT_EQ(arena->initial_enemies, 0) << "the file's baseline has no effect on play";
    StartLevel();
    // Kills from before the closing, which must not count towards the two that are needed.
    mInfo->mEnemyKills = 5;

    // Exactly at the range is still outside.
    Place(mHero, {-13000, 300});
    Frames(3);
    EXPECT_FALSE(arena->mbLocked);
    EXPECT_EQ(Count("barrier"), 0);

    Place(mHero, {-13000, 299});
    Frames(1);
    ASSERT_TRUE(arena->mbLocked);
    EXPECT_FALSE(arena->mbArmed);
    // A kill of the closing frame does not count either: the baseline is taken in the next update.
    mInfo->mEnemyKills += 1;
    // These pointers are read only while the arena is locked; after it opens the test goes by the
    // count alone.
    const std::vector<GameObject*> barriers = All("barrier");
    ASSERT_EQ(barriers.size(), 2u);
    EXPECT_EQ(barriers[0]->mPosition, Vec2(-13300, 0));
    EXPECT_EQ(barriers[1]->mScale, Vec2(600, 40));
    EXPECT_EQ(barriers[1]->GetComponent<BoxCollider>()->mCollSize, Vec2(600, 40));
    EXPECT_FLOAT_EQ(barriers[1]->mRotation, kQuarterTurn);
    // The curtain runs along the wall: half its width each way, turned with it.
    auto* curtain = barriers[1]->GetComponent<ParticleSystem>();
    // The width of 600 gives 300 each way, and the quarter turn moves that from x to y: (0, 300)
    // to (0, -300). The tolerance absorbs the rounding of the rotation.
    EXPECT_NEAR(curtain->mLineStart.x, 0.0f, 1e-3f);
    EXPECT_NEAR(curtain->mLineStart.y, 300.0f, 1e-3f);
    EXPECT_NEAR(curtain->mLineEnd.y, -300.0f, 1e-3f);
    EXPECT_TRUE(CurtainRuns(barriers[0]));

    Frames(1);
    // The 5 earlier kills plus the one in the closing frame.
    EXPECT_EQ(arena->initial_enemies, 6);
    // Leaving the range changes nothing once closed.
    Place(mHero, {-13000, 2000});
    // The counter is now 7, one above the baseline of 6. The 120 frames that follow are twice the
    // opening delay, so a delay started too early would show.
    mInfo->mEnemyKills += 1;
    Frames(120);
    EXPECT_TRUE(arena->mbLocked);
    EXPECT_EQ(Count("barrier"), 2);

    // 8 - 6 = 2, the required number, so the opening delay starts in the next frame.
    mInfo->mEnemyKills += 1;
    Frames(1);
    EXPECT_FALSE(CurtainRuns(barriers[0])) << "the curtains stop at once";
    EXPECT_TRUE(arena->mbLocked);
    // With the frame above this makes 60, which is still locked; the next two carry the delay past
    // 1 s.
    Frames(59);
    EXPECT_TRUE(arena->mbLocked);
    Frames(2);
    EXPECT_FALSE(arena->mbLocked);
    EXPECT_TRUE(arena->mbCompleted);
    EXPECT_TRUE(arena->mBarrierObjects.empty());
    Frames(2);
    EXPECT_EQ(Count("barrier"), 0);

    // Once per level run: it never closes again.
    Place(mHero, {-13000, 0});
    Frames(10);
    EXPECT_FALSE(arena->mbLocked);
    EXPECT_EQ(Count("barrier"), 0);
}

TEST_F(ClosedAreasTest, WithNoEnemiesToKillItOpensASecondAfterClosing)
{
    // With zero required the condition holds without a kill, so only the delay keeps the arena
    // shut.
    ClosedAreas* arena = LoadArena(0);
    Place(mHero, {-13000, 100});
    Frames(1);
    EXPECT_TRUE(arena->mbLocked);
    EXPECT_EQ(Count("barrier"), 2);
    Frames(62);
    EXPECT_TRUE(arena->mbCompleted);
    Frames(2);
    EXPECT_EQ(Count("barrier"), 0);
}

// Applying an archetype twice, reading twice or copying keeps one set of barriers and every setting.
TEST_F(ClosedAreasTest, CopiesAndReadsReplaceTheBarriers)
{
    // Reading appends nothing to an earlier read: two reads of two barriers leave two, not four.
    ClosedAreas source;
    source.FromJson(Arena(3, 450.0f));
    source.FromJson(Arena(3, 450.0f));
    EXPECT_EQ(source.mBarriers.size(), 2u);

    ClosedAreas instance;
    instance.FromJson(Arena(3, 450.0f));
    instance.CopyFrom(&source);
    instance.CopyFrom(&source);
    EXPECT_EQ(instance.mBarriers.size(), 2u);
    EXPECT_TRUE(instance.Equals(&source));
    // Only an orientation changes here, so Equals has to compare the contents of the barriers and
    // not just their number.
    instance.mBarriers[1].mOrientation = 0.0f;
    EXPECT_FALSE(instance.Equals(&source)) << "a moved barrier must be saved with the instance";

    std::unique_ptr<IComp> copy(source.Clone());
    auto* clone = dynamic_cast<ClosedAreas*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->range, 450.0f);
    EXPECT_EQ(clone->enemy_count, 3);
    EXPECT_EQ(clone->mBarriers, source.mBarriers);

    nlohmann::json written;
    source.ToJson(written);
    EXPECT_EQ(written["Barriers"], Arena(3, 450.0f)["Barriers"]);
    EXPECT_EQ(written["_type"], "ClosedAreas");
    // A wrongly typed setting is the library's type error.
    EXPECT_THROW(source.FromJson(nlohmann::json{{"range", "far"}}), nlohmann::json::type_error);
}

TEST_F(ClosedAreasTest, AHeroWithoutPlayerInfoFailsTheCheck)
{
    // The component goes before the arena loads, because the check is expected to have fired by
    // the time loading returns. The two frames at the end show that the arena can still be updated
    // without it.
    mHero->RemoveComponent(mInfo);
    LoadArena(1);
    ASSERT_FALSE(Asserts().empty());
    EXPECT_EQ(Asserts().back().find("playerinfo != nullptr") != std::string::npos, true) << Asserts().back();
    Frames(2);
}
} // namespace
