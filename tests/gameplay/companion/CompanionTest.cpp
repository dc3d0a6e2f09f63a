// The companion as the world ships it (tools/world/companion.json, on the test skeleton), with the hero,
// the companion bar and its "HUDbars" glow, on the real frame order: its movement machine follows the hero
// and sets off the blast, its healing machine heals him with the charge.
#include "GameObject.h"
#include "common/FightWorld.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/CompanionCharge.h"
#include "logiccomponents/Health.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using nlohmann::json;

// Names the archetype and, through CueSound, the audio path that the test later looks for among
// the played sounds.
const char* const kHealCue = "SFXEmitterHeal";

// Reads the record from the source tree at run time, so a change to the shipped file reaches these
// tests directly. A file that can't be opened makes the parser throw, which fails the test.
json ShippedCompanion()
{
    std::ifstream in(std::string(TARKEL_SOURCE_DIR) + "/tools/world/companion.json");
    const json fragment = json::parse(in);
    for (const json& record : fragment.at("MainArea"))
        if (record.at("name") == "companion")
            return record;
    return {};
}

class CompanionTest : public FightWorld
{
protected:
    // Everything the companion may look up or create, such as the explosion, the heal sound, the
    // glow and the bar, is in place before a test loads it.
    void SetUp() override
    {
        FightWorld::SetUp();
        // A fixed seed makes whatever draws from rand repeat from run to run.
        srand(12);
        // The charge record is global and outlives a test, so charge or flags left by one would
        // otherwise leak into the next.
        CompanionCharge = CompanionChargeRecord{};
        UseShippedArchetype("explosion3");
        AddSound(CueSound(kHealCue));
        WriteArchetype(kHealCue, Object(kHealCue, "MainArea", {0, 0},
                                        json::array({{{"_type", "SoundEmitter"},
                                                      {"cue", {{"filename", CueSound(kHealCue)}}},
                                                      {"isLooping", false},
                                                      {"isPaused", false},
                                                      {"play", false},
                                                      {"sfx", true},
                                                      {"volume", 1.0}},
                                                     {{"_type", "SFXMusicLogic"}}})));
        Load(Object("HUDbars", "HUD", {0, 0}, json::array({Particles({"glow"})})));
        json bar =
            Object("CompanionBar", "HUD", {-600, 440},
                   json::array({SpriteRecord(), Particles({"loss", "gain"}), {{"_type", "CompanionBar"}}}));
        bar["mScale"] = {{"x", 200}, {"y", 20}};
        Load(bar);
    }

    // Only the skeleton's name is replaced, wherever the SpineAnimation stands in the list; the
    // states, settings and remaining components are tested as shipped.
    GameObject* LoadCompanion()
    {
        json record = ShippedCompanion();
        EXPECT_EQ(record.value("name", ""), "companion");
        for (json& component : record["Components"])
            if (component["_type"] == "SpineAnimation")
                component["mAnimName"] = kSkeleton;
        return Load(record);
    }
    // The companion runs two machines side by side: index 0 moves it and index 1 heals. A machine
    // without a current state gives an empty name, while an index out of range throws.
    static std::string StateOf(const GameObject* object, std::size_t machine)
    {
        const State* current = object->GetComponent<Actor>()->mStateMachines.at(machine)->mCurrent;
        return current != nullptr ? current->mName : "";
    }
    // Holds the key for one frame and releases it for another, so two frames have passed on
    // return. The release matters for the toggle test, where the second press has to arrive as a
    // new one.
    void Press(SDL_Keycode key)
    {
        PushKey(key, true);
        Frames(1);
        PushKey(key, false);
        Frames(1);
    }
    // Frames until the machine runs that state, at most limit; the count, or -1.
    int FramesUntil(const GameObject* object, std::size_t machine, const std::string& state, int limit)
    {
        // Runs a frame before the first look, so a state that is already current gives 1, never 0.
        // That leaves any result above 0 as success, which is how the callers test it.
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (StateOf(object, machine) == state)
                return i;
        }
        return -1;
    }
};

TEST_F(CompanionTest, ItJoinsAndSettlesBehindTheHeroClosingFivePercentOfTheGapAFrame)
{
    GameObject* hero = Load(HeroRecord({0, 0}));
    GameObject* companion = LoadCompanion();
    ASSERT_NE(companion, nullptr);
    Frames(1);
    EXPECT_TRUE(CompanionCharge.mbCompanionJoined);
    EXPECT_TRUE(hero->GetComponent<PlayerInfo>()->mbSpinUnlocked);
    EXPECT_EQ(StateOf(companion, 0), "CompanionMoveState");
    EXPECT_EQ(StateOf(companion, 1), "CompanionIddle");

    // Facing +x, the spot is 150 units behind him and 80 above.
    ASSERT_FLOAT_EQ(hero->GetComponent<PlayerMovement>()->mFacing.x, 1.0f);
    const Vec2 spot{-150.0f, 80.0f};
    // Measures the gap to the resting spot rather than the position, since the rule is a ratio: a
    // gap of 100 would be 95 after one frame.
    const float before = (companion->mPosition - spot).Length();
    Frames(1);
    EXPECT_NEAR((companion->mPosition - spot).Length(), before * 0.95f, 0.01f);
    // 0.95 to the power of 300 is about 0.0000002, so even a gap of 1000 units has shrunk far
    // below the tolerance.
    Frames(300);
    EXPECT_NEAR(companion->mPosition.x, spot.x, 0.5f);
    EXPECT_NEAR(companion->mPosition.y, spot.y, 0.5f);

    // He turns: the companion goes round behind him.
    hero->GetComponent<PlayerMovement>()->mFacing = Vec2(-1.0f, 0.0f);
    // The spot is now at x = 150, which gives a new gap of about 300 units that closes at the same
    // rate.
    Frames(300);
    EXPECT_NEAR(companion->mPosition.x, 150.0f, 1.0f);
}

TEST_F(CompanionTest, HealingGrowsItsRatePausesForAHurtOrHealthyHeroAndStopsWhenTheChargeIsSpent)
{
    GameObject* hero = Load(HeroRecord({0, 0}));
    GameObject* companion = LoadCompanion();
    Health& health = *hero->GetComponent<Health>();
    Frames(1);
    CompanionCharge.mCharge = 10.0f;
    health.mHitPoints = 50.0f;
    // Empties the list of played sounds, so the later comparison sees only what the healing itself
    // plays.
    Played();

    // The key is held just until the state appears, instead of going through Press, so no extra
    // healing frames pass before the measuring begins.
    PushKey(SDLK_m, true);
    ASSERT_GT(FramesUntil(companion, 1, "CompanionHeal", 2), 0);
    PushKey(SDLK_m, false);
    // Each update heals 0.001 more than the one before and costs 0.01 charge.
    float gains[3];
    for (float& gain : gains)
    {
        const float healthBefore = health.mHitPoints;
        const float chargeBefore = CompanionCharge.mCharge;
        // Health and charge are read on both sides of a single frame, so each gain belongs to one
        // update.
        Frames(1);
        gain = health.mHitPoints - healthBefore;
        EXPECT_NEAR(chargeBefore - CompanionCharge.mCharge, 0.01f, 1e-5f);
    }
    // The first gain has only a lower bound; the growth is pinned by the differences between
    // neighbouring gains, which don't depend on where the measuring started.
    EXPECT_GE(gains[0], 0.01f);
    EXPECT_NEAR(gains[1] - gains[0], 0.001f, 1e-5f);
    EXPECT_NEAR(gains[2] - gains[1], 0.001f, 1e-5f);
    const ParticleSystem* particles = companion->GetComponent<ParticleSystem>();
    EXPECT_FALSE(particles->mbPause);
    EXPECT_EQ(Played(), std::vector<std::string>{CueSound(kHealCue)}) << "one sound as the healing starts";

    // A hurt hero, and one at his maximum, are not healed and cost nothing.
    for (const bool hurt : {true, false})
    {
        // Each pass isolates one reason to pause. The first hero is flagged as hurt but has room
        // to heal, the second is not flagged but is already at his maximum.
        health.mbDamaged = hurt;
        health.mHitPoints = hurt ? 60.0f : health.mMaxHitPoints;
        const float charge = CompanionCharge.mCharge;
        Frames(5);
        EXPECT_FLOAT_EQ(health.mHitPoints, hurt ? 60.0f : health.mMaxHitPoints) << "hurt " << hurt;
        EXPECT_FLOAT_EQ(CompanionCharge.mCharge, charge) << "hurt " << hurt;
        EXPECT_TRUE(particles->mbPause) << "hurt " << hurt;
    }
    health.mbDamaged = false;
    // A step that would pass the maximum stops at it.
    health.mHitPoints = health.mMaxHitPoints - 0.001f;
    // Only 0.001 is missing, while a healing step is at least 0.01, so an unclamped step would
    // overshoot.
    Frames(1);
    EXPECT_FLOAT_EQ(health.mHitPoints, health.mMaxHitPoints);
    health.mHitPoints = 20.0f;

    // The rate caps at 0.5 a frame; the charge runs out and the healing ends by itself.
    CompanionCharge.mCharge = 0.5f;
    // At 0.01 an update, a charge of 0.5 lasts about 50 updates. Even at the capped rate that
    // heals at most about 25, taking him from 20 to 45, so reaching the maximum can't pause the
    // drain before the limit of 120 frames.
    ASSERT_GT(FramesUntil(companion, 1, "CompanionIddle", 120), 0);
    EXPECT_LE(CompanionCharge.mCharge, 0.0f);
    EXPECT_TRUE(particles->mbPause);
    const float healed = health.mHitPoints;
    Frames(10);
    EXPECT_FLOAT_EQ(health.mHitPoints, healed);

    // The heal key toggles it off again.
    CompanionCharge.mCharge = 5.0f;
    Press(SDLK_m);
    EXPECT_EQ(StateOf(companion, 1), "CompanionHeal");
    Press(SDLK_m);
    EXPECT_EQ(StateOf(companion, 1), "CompanionIddle");
    EXPECT_EQ(StateOf(companion, 0), "CompanionMoveState") << "the movement machine runs on beside it";
}

TEST_F(CompanionTest, AFullChargeSetsOffTheBlastThatKillsGaltzagorriOnlyAndSpendsTheCharge)
{
    GameObject* hero = Load(HeroRecord({0, 0}));
    GameObject* companion = LoadCompanion();
    Frames(1);
    // A Galtzagorri and another kind of enemy, both within reach of the blast.
    GameObject* imp = Load(GaltzagorriRecord("imp", {-300, 300}));
    // This enemy has logic, health, a body and a collider of its own, so its survival comes from
    // its kind and not from lacking something to hit.
    GameObject* other = Load(Object("other", "MainArea", {100, 300},
                                    json::array({Machine({"EnemyDirectionState"}, "EnemyDirectionState"),
                                                 {{"_type", "EnemyLogic"}},
                                                 {{"_type", "Health"}},
                                                 {{"_type", "RigidBody"},
                                                  {"mColliderState", 0},
                                                  {"mInvMass", 1.0},
                                                  {"mGravity", {{"x", 0}, {"y", 0}}},
                                                  {"mDrag", 0.98}},
                                                 {{"_type", "BoxCollider"},
                                                  {"mCollSize", {{"x", 60}, {"y", 40}}},
                                                  {"mOffset", {{"x", 0}, {"y", 0}}},
                                                  {"ghost", false},
                                                  {"mCollisionShape", 1}}}),
                                    0));

    // Short of a full bar the input does nothing.
    CompanionCharge.mCharge = 9.9f;
    // The full flag is brought up to date during a frame, not when the charge is assigned, so one
    // has to pass before the key is pressed.
    Frames(1);
    Press(SDLK_z);
    EXPECT_EQ(StateOf(companion, 0), "CompanionMoveState");
    EXPECT_FALSE(CompanionCharge.mbChargeFull);

    CompanionCharge.mCharge = 10.0f;
    Frames(1);
    ASSERT_TRUE(CompanionCharge.mbChargeFull);
    PushKey(SDLK_z, true);
    ASSERT_GT(FramesUntil(companion, 0, "CompanionExplosion", 2), 0);
    PushKey(SDLK_z, false);

    // The blast comes after 2.2 s of charging.
    int frames = 1;
    // The count starts at 1 for the frame that entered the state. The limit of 200 turns a blast
    // that never comes into a failed check rather than an endless loop.
    while (CountNamed("explosion3") == 0 && frames < 200)
    {
        Frames(1);
        ++frames;
    }
    // 2.2 s is 132 frames, and the tolerance allows three either way.
    EXPECT_NEAR(frames / 60.0f, 2.2f, 0.05f);
    ASSERT_EQ(CountNamed("explosion3"), 1u);
    // The return to the movement state marks the end of the blast. By then the explosion object
    // must be gone and the charge spent.
    ASSERT_GT(FramesUntil(companion, 0, "CompanionMoveState", 60), 0);
    EXPECT_EQ(CountNamed("explosion3"), 0u);
    EXPECT_FLOAT_EQ(CompanionCharge.mCharge, 0.0f);
    EXPECT_FALSE(CompanionCharge.mbChargeFull);
    EXPECT_EQ(CurrentState(imp), "GaltzagorriDeathState");
    EXPECT_EQ(CurrentState(other), "EnemyDirectionState");
    // One kill for the Galtzagorri, none for the enemy that was spared.
    EXPECT_EQ(hero->GetComponent<PlayerInfo>()->mEnemyKills, 1);

    // With the charge spent the input does nothing again.
    Press(SDLK_z);
    EXPECT_EQ(StateOf(companion, 0), "CompanionMoveState");
}
} // namespace
