/*
 * Plays the final fight frame by frame in an arena built from JSON records. The setup writes the
 * boss, witch and stalactite archetypes first and then loads the arena, because the fight creates
 * those objects later by itself. Putting the hero near the altar starts a countdown of about 240
 * frames, after which the boss and witches appear and move to their posts. The tests drive this
 * through FramesUntil, whose condition may also act on the world, and look objects up by name or
 * handle as they come and go.
 */
#include "CameraJoint.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "akerbeltzlogic/AltarComp.h"
#include "common/WitchWorld.h"
#include "graphics/Sprite.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/GameStateManager.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "sorginalogic/SpellSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Larger y is higher up: the boss climbs from below the altar to its post and later sinks to a
// smaller y.
const Vec2 kAltar{-23059, 6000};
// This post and the witches' posts are never passed to the scene. They are where the fight is
// expected to bring its objects, so they must agree with the game's own numbers.
const Vec2 kBossPost{-23059, 8000};
const Vec2 kWitchPosts[] = {{-24013, 7160}, {-23064, 6900}, {-22129, 7160}};

nlohmann::json Vec(Vec2 v)
{
    return {{"x", v.x}, {"y", v.y}};
}

// The final arena with its altar, scenery, joints, fires and waves; the boss, its witches and the
// stalactite as archetypes.
class FinalFightTest : public WitchWorld
{
protected:
    void SetUp() override
    {
        WitchWorld::SetUp();
        // Fixes the sequence of std::rand, so that whatever draws from it does the same on each
        // run.
        std::srand(23);
        nlohmann::json skeleton = Skeleton("Idle");
        skeleton["mAnimName"] = kWitchSkeleton;
        // Copied after the animation name is set, so the hidden, paused variant uses the same
        // skeleton.
        nlohmann::json paused = skeleton;
        paused["mbPause"] = true;
        paused["mbVisible"] = false;

        std::vector<nlohmann::json> bossStates;
        for (const char* state :
             {"AkerbeltzFase1", "AkerbeltzFase2", "AkerbeltzFase3", "AkerbeltzFase4", "AkerbeltzDeath",
              "AkerbeltzNormalShot", "AkerbeltzExplosionShot", "AkerbeltzThunder"})
            bossStates.push_back(StateRecord(state));
        // The position is only a placeholder, as the fight places the boss itself. All eight
        // states share one machine that starts in the first phase.
        WriteArchetype("Akerbeltz", Object("Akerbeltz", "MainArea", {0, 0},
                                           nlohmann::json::array({skeleton,
                                                                  {{"_type", "AnimationChange"}},
                                                                  WitchMachine(bossStates, "AkerbeltzFase1"),
                                                                  {{"_type", "AkerbeltzLogic"}}}),
                                           2));
        const char* spells[] = {"SorginaNormalShotState", "SorginaBombShotState", "ABSorginaThunderState"};
        for (int i = 1; i <= 3; ++i)
        {
            // One name serves as archetype, object and starting state. Witch i takes spells[i -
            // 1], so witch 3 gets the thunder state, the only one given a max_radious.
            const std::string name = "ABSorgina" + std::to_string(i);
            nlohmann::json spell = StateRecord(spells[i - 1]);
            if (i == 3)
                spell["max_radious"] = 300;
            WriteArchetype(name, Object(name, "MainArea", {0, 0},
                                        WitchComponents({{"_type", "ABSorginaLogic"}, {"SorginaID", i}},
                                                        WitchMachine({StateRecord(name), spell,
                                                                      StateRecord("SorginaDisappearState")},
                                                                     name)),
                                        0));
        }
        // The archetype has no number, but the objects made from it are looked up as estalactite1
        // to estalactite3.
        WriteArchetype("estalactite",
                       Object("estalactite", "MainArea", {0, 0},
                              nlohmann::json::array({skeleton, {{"_type", "StalactiteLogic"}}})));

        nlohmann::json altarSprite = SpriteRecord();
        // Some starting values are there to be changed: the boss joint begins as cinematic with
        // range 0, and the tests expect the fight to alter both. The two objects named Fire are
        // the pair the altar has to collect.
        std::vector<nlohmann::json> arena = {
            Object("Altar", "MainArea", kAltar,
                   nlohmann::json::array({altarSprite, {{"_type", "AltarComp"}}})),
            Object("AltarAnimated", "MainArea", kAltar, nlohmann::json::array({paused})),
            Object("Spotlight", "MainArea", kAltar, nlohmann::json::array({SpriteRecord()})),
            Object("Fire", "MainArea", kAltar + Vec2(-600, 0), nlohmann::json::array({skeleton})),
            Object("Fire", "MainArea", kAltar + Vec2(600, 0), nlohmann::json::array({skeleton})),
            Object("CameraJointAB", "MainArea", kAltar,
                   nlohmann::json::array({{{"_type", "CameraJoint"}, {"range", 10000}}})),
            Object("CameraJointBoss", "MainArea", kAltar + Vec2(0, 1500),
                   nlohmann::json::array({{{"_type", "CameraJoint"}, {"range", 0}, {"cinematic", true}}})),
            Object("Waves", "MainArea", kAltar + Vec2(0, 500),
                   nlohmann::json::array({{{"_type", "WaveManager"},
                                           {"mTimeBetweenWaves", 5.0},
                                           {"mEnemiesPerWave", {2, 2, 2, 2}},
                                           {"mGroups", {1, 2, 3, 4}},
                                           {"mSpawnPoints", {Vec({-800, 0}), Vec({800, 0})}}}})),
        };
        for (const char* scenery : {"Techo", "Fondo", "Floor"})
            arena.push_back(Object(scenery, "MainArea", kAltar, nlohmann::json::array({SpriteRecord()})));
        // Comes after the archetypes are written, so that they are in place before any frame runs.
        Load(arena);
        mAltar = Find("Altar")->GetComponent<AltarComp>();
    }

    void TearDown() override
    {
        // The defeat asks for the title level; the next test starts in the world again.
        GameStateManager& states = **GameStateManager::GetInstance();
        states.mNext = states.mCurrent;
        WitchWorld::TearDown();
    }

    CameraJoint* Joint(const char* name) { return Find(name)->GetComponent<CameraJoint>(); }
    // Valid only while the boss exists, since the result of Find is dereferenced unchecked.
    AkerbeltzLogic* Boss() { return Find("Akerbeltz")->GetComponent<AkerbeltzLogic>(); }
    // Needs LoadHero to have run, because it dereferences mHero.
    void PutHero(Vec2 at) { PlaceObject(*mHero, at); }

    AltarComp* mAltar = nullptr;
};

TEST_F(FinalFightTest, TheJointsFrameTheArenaByTheHerosDistance)
{
    struct Case
    {
        float mDistance;
        // Expected range of CameraJointAB at this distance; mBoss is the same for CameraJointBoss.
        float mAB;
        float mBoss;
    };
    LoadHero(kAltar + Vec2(0, -3000));
    // The cases approach the altar in one world. They bracket two switches: the first joint's
    // range drops to 0 between 1600 and 1400, and the boss joint's rises to 5000 between 300 and
    // 150.
    for (const Case c : {Case{1600, 10000, 0}, Case{1400, 0, 0}, Case{300, 0, 0}, Case{150, 0, 5000}})
    {
        // Distance is counted from a point 40 above the altar: for 1600 the hero stands 1560 below
        // the altar itself.
        PutHero(kAltar + Vec2(0, 40 - c.mDistance));
        Frames(1);
        EXPECT_FLOAT_EQ(Joint("CameraJointAB")->range, c.mAB) << c.mDistance;
        EXPECT_FLOAT_EQ(Joint("CameraJointBoss")->range, c.mBoss) << c.mDistance;
    }
    // Stepped on once, the fight comes even if the hero leaves at once.
    PutHero(kAltar + Vec2(0, -3000));
    // The frame at distance 150 already counted towards the 240, which leaves 239, give or take
    // one.
    EXPECT_NEAR(FramesUntil([&] { return Find("Akerbeltz") != nullptr; }, 300), 240 - 1, 1);
}

TEST_F(FinalFightTest, TheWholeFightFromTheAltarBackToTheTitle)
{
    // Starts far from the altar, so the countdown cannot begin before the hero is moved onto it.
    LoadHero(kAltar + Vec2(0, -3000));
    StartLevel();
    Frames(2);
    EXPECT_TRUE(mAltar->mFires.size() == 2u);
    PutHero(kAltar);
    // The scenery fades in from the second second; the boss comes at the fourth.
    ASSERT_NEAR(FramesUntil([&] { return Find("Akerbeltz") != nullptr; }, 300), 240, 1);
    EXPECT_GT(Find("Techo")->GetComponent<Sprite>()->mBlendinFactor, 0.2f);
    EXPECT_FALSE(Joint("CameraJointBoss")->cinematic);
    // The boss appears at y 5020, 2980 below its post. This has to be checked in the frame of its
    // arrival, before it climbs on.
    EXPECT_EQ(Find("Akerbeltz")->mPosition, kAltar + Vec2(0, -1000 + 20));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Count("ABSorgina" + std::to_string(i)), 1);
    EXPECT_EQ(Find("estalactite2")->mPosition, kWitchPosts[1] - Vec2(0, 150));

    // Within 200 frames the boss must average at least 14.9 units a frame to cover the 2980.
    ASSERT_GT(FramesUntil([&] { return Find("Akerbeltz")->mPosition.y >= kBossPost.y; }, 200), 0);
    // The boss must stop exactly on its post, without overshooting.
    EXPECT_FLOAT_EQ(Find("Akerbeltz")->mPosition.y, kBossPost.y);
    EXPECT_FLOAT_EQ(Find("Akerbeltz")->mSortingPos.y, 20.0f);
    for (int i = 0; i < 3; ++i)
    {
        GameObject* witch = Find(("ABSorgina" + std::to_string(i + 1)).c_str());
        EXPECT_LE(witch->mPosition.y, kWitchPosts[i].y) << "at her post";
        // A witch may stop just short of her post: the first one anywhere above 7153 and up to
        // 7160.
        EXPECT_GT(witch->mPosition.y, kWitchPosts[i].y - 7.0f) << "by less than one step";
    }
    // Everything has arrived: another start spawns and moves nothing.
    const Vec2 bossAt = Find("Akerbeltz")->mPosition;
    Frames(1);
    mAltar->StartBossFight();
    EXPECT_EQ(Find("Akerbeltz")->mPosition, bossAt);
    EXPECT_EQ(Count("Akerbeltz"), 1);
    EXPECT_EQ(Count("ABSorgina1"), 1);

    // The hero clears every wave as it comes and strikes each witch once her protection is lifted.
    std::vector<std::string> phases;
    std::vector<int> fallen;
    int protectedHits = 0;
    // A handle instead of a pointer, since the boss is followed over thousands of frames and the
    // condition must notice if it is gone.
    const ObjectHandle boss = Find("Akerbeltz")->GetHandle();
    int frame = 0;
    // The condition runs every frame and plays the hero's part as well as recording what happens.
    const int frames = FramesUntil(
        [&]
        {
            ++frame;
            for (GameObject* enemy : All("Galtzagorri"))
                RemoveObject(enemy);
            AkerbeltzLogic* logic = boss.Get<AkerbeltzLogic>();
            if (logic == nullptr)
                return false;
            const std::string phase = StateOf(boss.Get());
            // rfind with position 0 tests for a prefix. Attack states in between are ignored, and
            // returning to the same phase adds nothing: Fase1, NormalShot, Fase1 is recorded as
            // one Fase1.
            if (phase.rfind("AkerbeltzFase", 0) == 0 || phase == "AkerbeltzDeath")
                if (phases.empty() || phases.back() != phase)
                    phases.push_back(phase);
            for (int i = 1; i <= 3; ++i)
            {
                GameObject* witch = logic->Witch(i);
                if (witch == nullptr)
                {
                    // A null witch alone does not mean she fell; WitchDown decides, and the search
                    // keeps each number from being added twice.
                    if (logic->WitchDown(i) && std::find(fallen.begin(), fallen.end(), i) == fallen.end())
                        fallen.push_back(i);
                    continue;
                }
                // Strikes fall every 20th frame, three a second at 60 frames a second.
                if (frame % 20 != 0)
                    continue;
                const float before = witch->GetComponent<Health>()->mHitPoints;
                // The comparison adds 0 or 1. A protected witch with fewer than 40 points means
                // that an earlier strike counted.
                if (logic->IsProtected(i))
                    protectedHits += before < 40.0f;
                EnemyLogic::RegisterHit(witch, HitKind::HammerHit);
            }
            return CurrentLevelName == "Testing";
        },
        60 * 200);
    // The limit is 12000 frames, or 200 seconds of play.
    ASSERT_GT(frames, 0) << "the fight never ended; phases seen: " << phases.size();
    EXPECT_EQ(phases, (std::vector<std::string>{"AkerbeltzFase1", "AkerbeltzFase2", "AkerbeltzFase3",
                                                "AkerbeltzFase4", "AkerbeltzDeath"}));
    // All the witches are struck at the same rate, so this order shows that the protection is
    // lifted from one after another.
    EXPECT_EQ(fallen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(protectedHits, 0) << "no hit counts while the boss protects a witch";
    for (const char* stalactite : {"estalactite1", "estalactite2", "estalactite3"})
        EXPECT_EQ(Find(stalactite), nullptr) << stalactite;
    EXPECT_GT(Find("fader")->GetComponent<Sprite>()->mModColor.a, 0.0f) << "the screen fades to black";
    // The level name has already changed here, but the fight's objects can still be reached.
    EXPECT_LT(boss.Get()->mPosition.y, kBossPost.y) << "the boss sinks";
    EXPECT_TRUE(mAltar->mbFightStarted);
}

TEST_F(FinalFightTest, AWitchRemovedBeforeHerPostIsNeitherMovedNorSpawnedAgain)
{
    LoadHero(kAltar);
    ASSERT_GT(FramesUntil([&] { return Find("ABSorgina2") != nullptr; }, 300), 0);
    // She is removed in the very frame she appears, while the others are still on their way up.
    RemoveObject(Find("ABSorgina2"));
    Frames(120);
    EXPECT_EQ(Count("ABSorgina2"), 0);
    EXPECT_EQ(Count("ABSorgina1"), 1);
    EXPECT_LE(Find("ABSorgina1")->mPosition.y, kWitchPosts[0].y);
    // A witch removed from outside counts as down, just like one who was defeated.
    EXPECT_TRUE(Boss()->WitchDown(2));
    EXPECT_EQ(Boss()->Witch(2), nullptr);
    // The fight must also get through these frames without raising an engine assertion over the
    // missing witch.
    EXPECT_TRUE(Asserts().empty());
}
} // namespace
