/*
 * Sets up witches with their arenas and a hero, steps frames and checks how the witches choose
 * spells, take hits, die and cast. A witch finds her arena by number: its locked flag makes her
 * draw spells, its completed flag drops her shield. Hits are registered on the enemy component and
 * take effect in a later update. Random draws come from the C generator, so tests that depend on a
 * draw seed it just before the frame. The last test covers copying and saving of settings without
 * any frames.
 */
#include "GameObject.h"
#include "closedareas/ClosedAreas.h"
#include "common/WitchWorld.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "playerlogic/PlayerInfo.h"
#include "sorginalogic/ABSorginaLogic.h"
#include "sorginalogic/SorginaBuffState.h"
#include "sorginalogic/SorginaLogic.h"
#include "sorginalogic/SorginaSummonState.h"
#include "sorginalogic/SorginaThunderState.h"
#include "sorginalogic/ThunderLogic.h"
#include "statemachine/StateManager.h"

#include <GameLookup.h>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
class WitchesTest : public WitchWorld
{
protected:
    void SetUp() override
    {
        WitchWorld::SetUp();
        // A fixed seed makes the draws repeat from run to run.
        std::srand(5);
    }

    // Uses the found object unchecked, so the arena has to be loaded first.
    ClosedAreas* Arena(const char* name) { return Find(name)->GetComponent<ClosedAreas>(); }
    static float HitPoints(GameObject* object) { return object->GetComponent<Health>()->mHitPoints; }
    // Only records the hit. Health changes when a later frame handles it, so tests run one before
    // they check.
    static void Hit(GameObject* witch, HitKind kind) { EnemyLogic::RegisterHit(witch, kind); }
};

// A seed whose first rand() % 10 is draw.
unsigned SeedDrawing(int draw)
{
    // Tries seeds upwards until one fits. The trial uses up the draw, so the caller has to seed
    // again with the result before the value comes first.
    for (unsigned seed = 1;; ++seed)
    {
        std::srand(seed);
        if (std::rand() % 10 == draw)
            return seed;
    }
}

TEST_F(WitchesTest, EachWitchNamesHerSpellByTheDraw)
{
    struct Case
    {
        int mWitch;
        int mDraw;
        const char* mSpell;
    };
    // The rows sit on the edges of the ranges. For the first witch 1 is still the buff and 2 the
    // normal shot, which lasts up to 6 before 7 gives the smart shot. For the second a 6 is
    // already the bomb shot.
    const Case cases[] = {
        {1, 0, "SorginaBuffState"},       {1, 1, "SorginaBuffState"},       {1, 2, "SorginaNormalShotState"},
        {1, 5, "SorginaNormalShotState"}, {1, 6, "SorginaNormalShotState"}, {1, 7, "SorginaSmartShotState"},
        {1, 9, "SorginaSmartShotState"},  {2, 1, "SorginaBuffState"},       {2, 2, "SorginaDebufState"},
        {2, 5, "SorginaDebufState"},      {2, 6, "SorginaBombShotState"},   {2, 9, "SorginaBombShotState"},
        {3, 0, "SorginaBuffState"},       {3, 4, "SorginaThunderState"},    {3, 6, "SorginaSummonState"},
        {3, 8, "SorginaSummonState"},
    };
    // Indexed by witch number less one. Each witch gets her spells as real states, so that the one
    // she names can be found in her machine.
    const std::vector<std::string> spells[] = {
        {"SorginaBuffState", "SorginaNormalShotState", "SorginaSmartShotState"},
        {"SorginaBuffState", "SorginaDebufState", "SorginaBombShotState"},
        {"SorginaBuffState", "SorginaThunderState", "SorginaSummonState"}};
    LoadHero({5000, 0});
    for (int witch = 1; witch <= 3; ++witch)
    {
        const std::string n = std::to_string(witch);
        LoadArena(("closedarea" + n).c_str(), {0, 0});
        std::vector<nlohmann::json> states = {StateRecord("Sorgina" + n + "IdleState")};
        for (const std::string& spell : spells[witch - 1])
            states.push_back(StateRecord(spell));
        LoadWitch("Sorgina" + n, {0, 1000.0f * witch}, witch, states, "Sorgina" + n + "IdleState");
    }
    Frames(1);
    for (const Case& c : cases)
    {
        const std::string n = std::to_string(c.mWitch);
        GameObject* witch = Find(("Sorgina" + n).c_str());
        // Only this witch's arena runs, so hers is the one draw of the frame.
        for (int other = 1; other <= 3; ++other)
            Arena(("closedarea" + std::to_string(other)).c_str())->mbLocked = other == c.mWitch;
        // Seeding comes directly before the frame, so nothing else can take the first draw.
        std::srand(SeedDrawing(c.mDraw));
        Frames(1);
        EXPECT_EQ(NextOf(witch), c.mSpell) << "witch " << c.mWitch << ", draw " << c.mDraw;
        // Back to idle for the next case.
        StateMachine* machine = witch->GetComponent<Actor>()->mStateMachines.front();
        // Overwrites the pending spell before another frame runs, so it is never entered and
        // cannot leave objects behind for later cases.
        machine->mNext = machine->FindState(("Sorgina" + n + "IdleState").c_str());
        Arena(("closedarea" + n).c_str())->mbLocked = false;
        Frames(1);
    }
}

TEST_F(WitchesTest, TheShieldHoldsUntilHerArenaIsWonThenHitsHurt)
{
    LoadHero({3000, 0});
    LoadArena("closedarea1", {0, 0});
    GameObject* witch =
        LoadWitch("Sorgina1", {100, 200}, 1, {StateRecord("Sorgina1IdleState")}, "Sorgina1IdleState");
    EXPECT_FLOAT_EQ(HitPoints(witch), 40.0f);
    ASSERT_EQ(Count("Shield"), 1);
    Arena("closedarea1")->mbLocked = true;
    Frames(2);
    // The arena is locked but not yet won, so this hit must neither hurt nor be thrown away.
    Hit(witch, HitKind::HammerHit);
    Frames(3);
    EXPECT_FLOAT_EQ(HitPoints(witch), 40.0f);
    EXPECT_EQ(witch->GetComponent<EnemyLogic>()->mLastHit, HitKind::HammerHit) << "kept while shielded";
    // The shield sits 100 above the witch, who stands at (100, 200).
    EXPECT_EQ(All("Shield").front()->mPosition, Vec2(100, 300));
    EXPECT_EQ(Count("SFXEmitterSorHurt1"), 0);

    Arena("closedarea1")->mbLocked = false;
    Arena("closedarea1")->mbCompleted = true;
    Frames(1);
    EXPECT_EQ(Count("Shield"), 0);
    // The hammer hit costs 20 of her 40 points. It was registered before the arena was won and no
    // new hit was made.
    EXPECT_FLOAT_EQ(HitPoints(witch), 20.0f) << "the pending hammer hit lands as the shield drops";
    EXPECT_EQ(Count("SFXEmitterSorHurt1"), 1);

    // A tackle does no damage to a witch, yet it is used up: the last hit is cleared and no second
    // hurt sound appears.
    Hit(witch, HitKind::Tackle);
    Frames(1);
    EXPECT_FLOAT_EQ(HitPoints(witch), 20.0f);
    EXPECT_EQ(witch->GetComponent<EnemyLogic>()->mLastHit, HitKind::None);
    EXPECT_EQ(Count("SFXEmitterSorHurt1"), 1);
    Hit(witch, HitKind::SuperHammerHit);
    Frames(1);
    // She had 20 points left, so the heavy blow takes at least that many.
    EXPECT_LE(HitPoints(witch), 0.0f);
}

TEST_F(WitchesTest, ANumberWithoutAnArenaLeavesTheWitchUnprotected)
{
    LoadHero({3000, 0});
    LoadArena("closedarea1", {0, 0});
    // Zero, a negative number and two numbers too high: none has an arena, so there is no shield
    // and the first hammer hit takes 40 down to 20.
    for (int id : {0, 4, -1, 1000})
    {
        const std::string name = "Sorgina" + std::to_string(id);
        GameObject* witch =
            LoadWitch(name, {0, 0}, id, {StateRecord("Sorgina1IdleState")}, "Sorgina1IdleState");
        Frames(1);
        EXPECT_EQ(Count("Shield"), 0) << id;
        Hit(witch, HitKind::HammerHit);
        Frames(1);
        EXPECT_FLOAT_EQ(HitPoints(witch), 20.0f) << id;
        RemoveObject(witch);
        // Gives the removal time to finish before the next witch is loaded.
        Frames(2);
    }
    EXPECT_TRUE(Asserts().empty());
}

TEST_F(WitchesTest, OnlyAFallenWitchCountsAndSheVanishesWithOnePuff)
{
    GameObject* hero = LoadHero({3000, 0});
    LoadArena("closedarea2", {0, 0});
    const std::vector<nlohmann::json> states = {StateRecord("Sorgina2IdleState"),
                                                StateRecord("SorginaDisappearState")};
    GameObject* alive = LoadWitch("Sorgina2", {0, 0}, 2, states, "Sorgina2IdleState");
    Frames(1);
    // Removing her at full health is the counterexample: leaving the world is not enough for a
    // kill, her health must be gone.
    RemoveObject(alive);
    Frames(3);
    EXPECT_EQ(hero->GetComponent<PlayerInfo>()->mWitchKills, 0) << "deleted alive: no kill";

    GameObject* witch = LoadWitch("Sorgina2", {0, 0}, 2, states, "Sorgina2IdleState");
    // Marks the arena as won, so she has no shield and the blow counts.
    Arena("closedarea2")->mbCompleted = true;
    Frames(1);
    Hit(witch, HitKind::SuperHammerHit);
    Frames(1);
    // A second hit on a witch who has already fallen. It must not add another puff or another
    // kill, which the counts of 1 at the end confirm.
    Hit(witch, HitKind::HammerHit);
    ASSERT_GT(FramesUntil([&] { return StateOf(witch) == "SorginaDisappearState"; }, 5), 0);
    // The object is destroyed while the test is still waiting, so its raw pointer can't be asked.
    // The handle gives null once it is gone.
    const ObjectHandle handle = witch->GetHandle();
    EXPECT_GT(FramesUntil([&] { return handle.Get() == nullptr; }, 80), 50) << "after one \"Fury\"";
    Frames(3);
    EXPECT_EQ(Count("SFXEmitterSorPoof"), 1);
    EXPECT_EQ(hero->GetComponent<PlayerInfo>()->mWitchKills, 1);
}

TEST_F(WitchesTest, ThunderFallsNearTheHeroAndItsBoltHurtsHimOnce)
{
    struct Case
    {
        int mRadius;
        float mMaxDistance;
    };
    // 0 and 1 both strike his own spot; a negative radius acts as its magnitude.
    for (const Case c : {Case{0, 0.0f}, Case{1, 0.0f}, Case{-600, 600.0f}, Case{600, 600.0f}})
    {
        GameObject* hero = LoadHero({40, 60});
        LoadArena("closedarea3", {0, 0});
        // The witch starts directly in the thunder state, so the first frame already places the
        // thunder and no draw is involved.
        GameObject* witch = LoadWitch("Sorgina3", {800, 0}, 3,
                                      {StateRecord("Sorgina3IdleState"),
                                       StateRecord("SorginaThunderState", {{"max_radious", c.mRadius}})},
                                      "SorginaThunderState");
        Frames(1);
        std::vector<GameObject*> thunders = All("thunder");
        ASSERT_EQ(thunders.size(), 1u) << c.mRadius;
        const float distance = (thunders.front()->mPosition - Vec2(40, 60)).Length();
        EXPECT_FALSE(std::isnan(distance));
        // With a radius of 0 or 1 there is no room for an offset, so the position must match
        // exactly. Otherwise the distance stays strictly below 600, for -600 as well.
        if (c.mMaxDistance == 0.0f)
            EXPECT_EQ(thunders.front()->mPosition, Vec2(40, 60)) << c.mRadius;
        else
            EXPECT_LT(distance, c.mMaxDistance) << c.mRadius;
        // Clears the world between radii; the count of one thunder and the lookups by name would
        // otherwise meet leftovers.
        for (GameObject* object : {witch, hero, Find("closedarea3"), thunders.front()})
            RemoveObject(object);
        Frames(2);
    }

    GameObject* hero = LoadHero({0, 0});
    LoadArena("closedarea3", {0, 0});
    // Radius 0 puts the thunder on the hero, so the bolt is certain to strike where he stands.
    GameObject* witch = LoadWitch(
        "Sorgina3", {800, 0}, 3,
        {StateRecord("Sorgina3IdleState"), StateRecord("SorginaThunderState", {{"max_radious", 0}})},
        "SorginaThunderState");
    StartLevel();
    Sprite* screen = Find("lightscreen")->GetComponent<Sprite>();
    float brightest = 0.0f;
    int lightnings = 0;
    // Looks at the screen and counts bolts after each frame, because both peak in the middle of
    // the spell and are gone when she is idle again.
    const int frames = FramesUntil(
        [&]
        {
            brightest = std::max(brightest, screen->mModColor.a);
            lightnings = std::max(lightnings, Count("lightning"));
            return StateOf(witch) == "Sorgina3IdleState";
        },
        400);
    // The whole spell takes about four seconds at 60 frames a second.
    EXPECT_GT(frames, 230);
    EXPECT_LT(frames, 250);
    EXPECT_EQ(lightnings, 1);
    EXPECT_GE(brightest, 0.95f) << "the screen whitens";
    EXPECT_LE(screen->mModColor.a, 0.0f) << "and clears";
    // A bolt that hurt him in each frame of contact would leave less than this.
    EXPECT_FLOAT_EQ(HitPoints(hero), 80.0f) << "one bolt, one blow";
    EXPECT_EQ(Count("thunder"), 0);
    EXPECT_EQ(Count("lightning"), 0);
}

TEST_F(WitchesTest, ASummoningBringsTwoGaltzagorriOnItsPentagrams)
{
    LoadHero({3000, 0});
    LoadArena("closedarea3", {0, 0});
    // The spawn points are offsets from the witch: 500 - 200 = 300 and 500 + 200 = 700 on x, with
    // her own y of 500.
    GameObject* witch = LoadWitch("Sorgina3", {500, 500}, 3,
                                  {StateRecord("Sorgina3IdleState"),
                                   StateRecord("SorginaSummonState", {{"spawn1", {{"x", -200}, {"y", 0}}},
                                                                      {"spawn2", {{"x", 200}, {"y", 0}}}})},
                                  "SorginaSummonState");
    Frames(1);
    std::vector<GameObject*> pentagrams = All("Pentagrama");
    ASSERT_EQ(pentagrams.size(), 2u);
    EXPECT_EQ(pentagrams[0]->mPosition, Vec2(300, 500));
    EXPECT_EQ(pentagrams[1]->mPosition, Vec2(700, 500));
    EXPECT_EQ(Count("Galtzagorri"), 0);
    // The enemies come after about a second, and until then there are just the pentagrams.
    ASSERT_GT(FramesUntil([&] { return Count("Galtzagorri") > 0; }, 70), 55);
    EXPECT_EQ(Count("Pentagrama"), 0) << "gone in the same update";
    std::vector<GameObject*> summoned = All("Galtzagorri");
    ASSERT_EQ(summoned.size(), 2u);
    EXPECT_EQ(summoned[0]->mPosition, Vec2(300, 500));
    EXPECT_EQ(summoned[1]->mPosition, Vec2(700, 500));
    // A few more frames show that the summoning does not repeat before she is back in idle.
    Frames(5);
    EXPECT_EQ(Count("Galtzagorri"), 2) << "one summoning, two enemies";
    EXPECT_EQ(StateOf(witch), "Sorgina3IdleState");
}

TEST_F(WitchesTest, TheBuffMarksAnEnemyInRangeAndLetsGoOfOneThatIsRemoved)
{
    LoadHero({3000, 0});
    LoadArena("closedarea1", {0, 0});
    // One enemy lies just inside the range of 300 and the other exactly on it. The comparison is
    // strict, so 300 away is out of reach.
    GameObject* near = LoadEnemy("near", {299, 0});
    GameObject* edge = LoadEnemy("edge", {0, 300});
    const std::vector<nlohmann::json> states = {StateRecord("Sorgina1IdleState"),
                                                StateRecord("SorginaBuffState", {{"range", 300.0}})};
    GameObject* witch = LoadWitch("Sorgina1", {0, 0}, 1, states, "SorginaBuffState");
    // The beam is the second particle system, chained behind the first one that the component
    // lookup returns.
    ParticleSystem* beam = witch->GetComponent<ParticleSystem>()->NextPartSystem;
    ASSERT_NE(beam, nullptr);
    Frames(2);
    EXPECT_FALSE(beam->mbPause) << "only the enemy 299 away qualifies";
    Frames(3);
    // The beam ends at the position of the chosen enemy.
    EXPECT_EQ(beam->mDestination, Vec2(299, 0));
    ASSERT_GT(FramesUntil([&] { return StateOf(witch) == "Sorgina1IdleState"; }, 70), 50);
    EXPECT_TRUE(near->GetComponent<EnemyLogic>()->mbBuffed);
    EXPECT_FALSE(edge->GetComponent<EnemyLogic>()->mbBuffed);
    EXPECT_TRUE(beam->mbPause);
    // The beam takes a copied position, not a pointer that would dangle once the enemy is removed.
    EXPECT_EQ(beam->mDestinationTarget, nullptr) << "the beam never points into an enemy";

    // The one enemy left in range is removed during "Fury": the buff ends at once.
    GameObject* doomed = LoadEnemy("doomed", {0, -100});
    StateMachine* machine = witch->GetComponent<Actor>()->mStateMachines.front();
    machine->mNext = machine->FindState("SorginaBuffState");
    Frames(3);
    ASSERT_EQ(StateOf(witch), "SorginaBuffState");
    // The enemy goes while the spell still has it as its target. The witch must notice and return
    // to idle well before the usual 50 frames or more.
    RemoveObject(doomed);
    Frames(2);
    EXPECT_EQ(StateOf(witch), "Sorgina1IdleState");
    EXPECT_TRUE(beam->mbPause);
    // Further frames run so that any later use of the removed enemy would come to light here.
    Frames(3);
}

TEST_F(WitchesTest, CopiesKeepEverySetting)
{
    // The factory returns a plain pointer, which the test takes over and deletes through the base
    // class. The copies are handled the same way.
    auto buff = std::unique_ptr<State>(StateManager::CreateState("SorginaBuffState", "SorginaBuffState"));
    buff->FromJson({{"range", 321.5}, {"show_range", true}});
    auto buffCopy = std::unique_ptr<State>(buff->Clone());
    ASSERT_NE(buffCopy, nullptr);
    nlohmann::json record;
    buffCopy->ToJson(record);
    EXPECT_EQ(record["range"], 321.5);
    EXPECT_EQ(record["show_range"], true);
    // A number is not accepted for a bool: the JSON library throws a type error and does not
    // convert the 1.
    EXPECT_THROW(buff->FromJson({{"show_range", 1}}), nlohmann::json::type_error);

    for (const char* name : {"SorginaThunderState", "ABSorginaThunderState"})
    {
        auto thunder = std::unique_ptr<State>(StateManager::CreateState(name, name));
        // The radius is stored as a whole number, so 612.9 is cut to 612, not rounded to 613.
        thunder->FromJson({{"max_radious", 612.9}});
        auto copy = std::unique_ptr<State>(thunder->Clone());
        ASSERT_NE(copy, nullptr);
        nlohmann::json out;
        copy->ToJson(out);
        EXPECT_EQ(out["max_radious"], 612) << name;
        EXPECT_EQ(out["_type"], name);
        EXPECT_THROW(thunder->FromJson({{"max_radious", "far"}}), nlohmann::json::type_error);
    }

    auto summon =
        std::unique_ptr<State>(StateManager::CreateState("SorginaSummonState", "SorginaSummonState"));
    // Numbers are read more freely than bools: true is accepted for a coordinate and becomes 1.
    summon->FromJson({{"spawn1", {{"x", -7}, {"y", 8}}}, {"spawn2", {{"x", 9}, {"y", true}}}});
    auto summonCopy = std::unique_ptr<State>(summon->Clone());
    ASSERT_NE(summonCopy, nullptr);
    EXPECT_EQ(static_cast<SorginaSummonState*>(summonCopy.get())->spawn1, Vec2(-7, 8));
    EXPECT_EQ(static_cast<SorginaSummonState*>(summonCopy.get())->spawn2, Vec2(9, 1));

    for (const char* name :
         {"Sorgina1IdleState", "Sorgina2IdleState", "Sorgina3IdleState", "SorginaNormalShotState",
          "SorginaSmartShotState", "SorginaDebufState", "SorginaBombShotState", "SorginaDisappearState",
          "ABSorgina1", "ABSorgina2", "ABSorgina3", "AkerbeltzFase1", "AkerbeltzFase2", "AkerbeltzFase3",
          "AkerbeltzFase4", "AkerbeltzDeath", "AkerbeltzNormalShot", "AkerbeltzExplosionShot",
          "AkerbeltzThunder"})
    {
        // For these states the check is that the factory knows the name and that a copy exists and
        // keeps it.
        auto state = std::unique_ptr<State>(StateManager::CreateState(name, name));
        ASSERT_NE(state, nullptr) << name;
        auto copy = std::unique_ptr<State>(state->Clone());
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_EQ(copy->mName, name);
    }

    SorginaLogic logic;
    // The number is a whole one too, so 2.9 is cut to 2, and the copy must save that value.
    logic.FromJson({{"SorginaID", 2.9}});
    auto logicCopy = std::unique_ptr<IComp>(logic.Clone());
    nlohmann::json saved;
    logicCopy->ToJson(saved);
    EXPECT_EQ(saved["SorginaID"], 2);
    EXPECT_TRUE(logicCopy->Equals(&logic));
    ABSorginaLogic boss;
    boss.FromJson({{"SorginaID", true}});
    EXPECT_EQ(boss.mSorginaID, 1);
    // The two components differ in type as well as in number, 1 against 2.
    EXPECT_FALSE(boss.Equals(&logic));
}
} // namespace
