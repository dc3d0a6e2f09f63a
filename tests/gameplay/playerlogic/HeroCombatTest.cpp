/*
 * Plays the hero's attacks, injury and death in a simulated level: keys are pushed, frames run,
 * and the tests poll state names until a transition happens, then read positions, health and hit
 * marks. SetUp writes the sound and attack archetypes and loads the HUD, so what a state spawns by
 * name can be found. A test then loads the hero and any enemies, calls StartLevel and advances
 * frames. Enemies come in two kinds: a full Galtzagorri that reacts to hits, and a bare target
 * that keeps the mark for reading.
 */
#include "CameraLogic.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/GameWorld.h"
#include "common/RecordingSoundSystem.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "hudlogic/CompanionCharge.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>

namespace
{
// Every cue except the enemy's hurt cry is written with this one path, so counting it adds up all
// those sounds, while the cry can be counted alone.
const char* const kCue = "..//Resources//Sound//cue.wav";
const char* const kHurtCry = "..//Resources//Sound//SFX/GaltzaDam.wav";

// Also the checklist for the clone test, which looks up each of these names in a copied machine.
const std::vector<std::string> kHeroStates = {
    "PlayerIdleState",   "PlayerRunState",        "PlayerHammerHitState", "PlayerSuperHammerHitState",
    "PlayerTackleState", "PlayerHammerSpinState", "PlayerDeathState",     "PlayerDamaged"};
// The first entry is passed to Machine as the state the enemy starts in.
const std::vector<std::string> kGaltzaStates = {
    "GaltzagorriIddleState", "GaltzagorriRunState",        "GaltzagorriAttackState", "GaltzagorriDeathState",
    "Galtzagorri_HammerHit", "Galtzagorri_SuperHammerHit", "Galtzagorri_HammerSpin", "Galtzagorri_Tackle"};

nlohmann::json Box(Vec2 size, bool ghost)
{
    return {{"_type", "BoxCollider"},
            {"mCollSize", {{"x", size.x}, {"y", size.y}}},
            {"mOffset", {{"x", 0}, {"y", 0}}},
            {"ghost", ghost},
            {"mCollisionShape", 1}};
}

// Gravity is zero in both directions, so a body is not pulled out of place while a test measures
// distances.
nlohmann::json Body(int state, float inverseMass)
{
    return {{"_type", "RigidBody"},
            {"mColliderState", state},
            {"mInvMass", inverseMass},
            {"mGravity", {{"x", 0}, {"y", 0}}},
            {"mDrag", 0.99}};
}

nlohmann::json Kinematic()
{
    return Body(2, 0.0f);
}

// The hero with every state of his machine, the HUD, the cover and the death text, and the archetypes his
// attacks spawn, in the real frame order.
class HeroCombatTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // A fixed seed makes code that uses rand() behave the same on each run.
        std::srand(7);
        // The charge record is global and outlives a test; without this reset, a spin test's
        // joined companion and spent charge would carry over into the next test.
        CompanionCharge = CompanionChargeRecord{};
        AddSound(kCue);
        AddSound(kHurtCry);
        for (const char* cue : {"SFXEmitterHamSwing", "SFXEmitterHamIron", "SFXEmitterPlayeHurt",
                                "SFXEmitterPlayerDie", "SFXEmitterHeal", "SFXEmitterGaltzaDie"})
            WriteSound(cue, kCue);
        WriteSound("SFXEmitterGaltzaDam", kHurtCry);
        // This archetype has no components: it gives the hit effect a name to spawn from, and its
        // behaviour is tested elsewhere with a full object.
        WriteArchetype("hiteffect", Object("hiteffect", "MainArea", {0, 0}, nlohmann::json::array()));
        WriteArchetype("tackle", Object("tackle", "MainArea", {0, 0},
                                        nlohmann::json::array(
                                            {Kinematic(), Box({80, 80}, true), {{"_type", "TackleLogic"}}})));
        WriteArchetype("SuperHit", Object("SuperHit", "MainArea", {0, 0},
                                          nlohmann::json::array({Kinematic(),
                                                                 Box({200, 200}, true),
                                                                 Particles({"burst", "splash"}),
                                                                 SpriteRecord(),
                                                                 {{"_type", "SuperHit"}}})));
        WriteArchetype("tornado", Object("tornado", "MainArea", {0, 0},
                                         nlohmann::json::array({Kinematic(),
                                                                Box({100, 100}, true),
                                                                Particles({"wind"}),
                                                                {{"_type", "TornadoLogic"}}})));

        std::vector<nlohmann::json> hud = HudRecords();
        // The stock HUD's fader gets an extra emitter named "red"; the other records are loaded
        // unchanged.
        for (nlohmann::json& record : hud)
            if (record["name"] == "fader")
                record["Components"].push_back(Particles({"red"}));
        hud.push_back(Object("cover", "HUD", {0, 0}, nlohmann::json::array({SpriteRecord()})));
        hud.push_back(Object("deathtext", "HUD", {0, 0}, nlohmann::json::array({TextRecord("dead")})));
        Load(hud);
    }

    void WriteSound(const char* cue, const char* path) const
    {
        // Looping and play are both off in the record, so the emitter does not ask for playback by
        // its own data.
        WriteArchetype(cue, Object(cue, "MainArea", {0, 0},
                                   nlohmann::json::array({{{"_type", "SoundEmitter"},
                                                           {"cue", {{"filename", path}}},
                                                           {"isLooping", false},
                                                           {"isPaused", false},
                                                           {"play", false},
                                                           {"sfx", true},
                                                           {"volume", 1.0}},
                                                          {{"_type", "SFXMusicLogic"}}})));
    }

    GameObject* LoadHero(Vec2 at = {})
    {
        // Hero() and the tests reach the hero through mHero, so this has to run before either uses
        // it. The record must yield an Actor with at least one machine, since front() on an empty
        // list is undefined.
        mHero = Load(HeroRecord(at, kHeroStates));
        mHeroMachine = mHero->GetComponent<Actor>()->mStateMachines.front();
        return mHero;
    }
    GameObject* LoadGaltzagorri(const std::string& name, Vec2 at)
    {
        return Load(Object(name, "MainArea", at,
                           nlohmann::json::array({Skeleton("Idle_S"),
                                                  Machine(kGaltzaStates, kGaltzaStates[0]),
                                                  {{"_type", "Health"}},
                                                  {{"_type", "EnemyLogic"}},
                                                  {{"_type", "AnimationChange"}},
                                                  Box({60, 60}, false),
                                                  Body(0, 1.0f),
                                                  {{"_type", "GaltzagorriLogic"}}}),
                           0));
    }
    // A bare enemy whose hit nobody consumes.
    GameObject* LoadTarget(Vec2 at)
    {
        return Load(Object("target", "MainArea", at,
                           nlohmann::json::array({Box({60, 60}, false), {{"_type", "EnemyLogic"}}}), 0));
    }

    // Gives "" while the machine has no current state, so polling before the first state is
    // entered compares unequal instead of dereferencing null. The object itself must have an Actor
    // with a machine.
    static std::string StateOf(GameObject* object)
    {
        const StateMachine* machine = object->GetComponent<Actor>()->mStateMachines.front();
        return machine->mCurrent != nullptr ? machine->mCurrent->mName : "";
    }
    std::string Hero() const { return StateOf(mHero); }
    // Frames until the predicate holds, at most limit; the count, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            // The frame runs before the check, so a condition that already holds still costs one
            // frame and returns 1. Zero is never returned, which is why callers test for a result
            // above 0.
            Frames(1);
            if (done())
                return i;
        }
        return -1;
    }
    int CountPlayed(const char* path) const
    {
        int count = 0;
        // A recorded call holds just a sound id, which is resolved to its path through the
        // recorder's table; at() throws if a played id was never registered.
        for (const auto& call : mSounds->mCalls)
            if (call.mFunction == "PlaySound" && mSounds->mSounds.at(call.mSound.mId) == path)
                ++count;
        return count;
    }

    // Null until LoadHero runs; the test of the heavy blow's missing parts loads its own player
    // and leaves this unset.
    GameObject* mHero = nullptr;
    StateMachine* mHeroMachine = nullptr;
};

TEST_F(HeroCombatTest, OneHammerBlowHurtsAGaltzagorriByTenWithItsCry)
{
    LoadHero({0, 0});
    GameObject* galtza = LoadGaltzagorri("galtza", {200, 0});
    StartLevel();
    Frames(5);
    EXPECT_FLOAT_EQ(galtza->GetComponent<Health>()->mHitPoints, 20.0f);

    // The press first enters the heavy blow's charging state. Letting go early turns it into the
    // plain swing, which is why the test waits for one state, releases, and then waits for the
    // other.
    PushKey(SDLK_x, true);
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerSuperHammerHitState"; }, 10), 0);
    PushKey(SDLK_x, false);
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerHammerHitState"; }, 3), 0);

    bool kindOne = false;
    // The enemy's own machine reacts to the mark, so it may be gone by the time the state has
    // changed. The predicate therefore looks at the mark on every frame and remembers having seen
    // it.
    const int hurt = FramesUntil(
        [&]
        {
            kindOne = kindOne || galtza->GetComponent<EnemyLogic>()->mLastHit == HitKind::HammerHit;
            return StateOf(galtza) == "Galtzagorri_HammerHit";
        },
        30);
    ASSERT_GT(hurt, 5) << "the rays start 0.1 s into the swing";
    EXPECT_TRUE(kindOne);
    // One blow takes 10 from the starting 20.
    EXPECT_FLOAT_EQ(galtza->GetComponent<Health>()->mHitPoints, 10.0f);
    Frames(2);
    EXPECT_EQ(CountPlayed(kHurtCry), 1);
    // The path is shared by the hero's hurt, death and heal cues too, so exactly two also rules
    // those out.
    EXPECT_EQ(CountPlayed(kCue), 2) << "two swing sounds: the release and the swing's own";

    // One swing marks once: the health stays at 10 until the swing is over.
    EXPECT_GT(FramesUntil([&] { return Hero() == "PlayerRunState" || Hero() == "PlayerIdleState"; }, 60), 0);
    EXPECT_FLOAT_EQ(galtza->GetComponent<Health>()->mHitPoints, 10.0f);
    EXPECT_FALSE(mHero->GetComponent<PlayerMovement>()->mbInputLocked);
    EXPECT_TRUE(Asserts().empty());
}

// The swing keeps the enemies it has marked until it ends. Here one is destroyed in between, and
// the swing still has to run to its normal end.
TEST_F(HeroCombatTest, AnEnemyRemovedDuringTheSwingIsSkipped)
{
    LoadHero({0, 0});
    GameObject* first = LoadTarget({150, 0});
    StartLevel();
    Frames(5);
    PushKey(SDLK_x, true);
    Frames(5);
    PushKey(SDLK_x, false);
    // Destroying the target earlier would prove nothing, because the swing would not yet have it
    // on its list.
    ASSERT_GT(
        FramesUntil([&] { return first->GetComponent<EnemyLogic>()->mLastHit == HitKind::HammerHit; }, 40),
        0);
    // Gone while the swing still remembers it: its end must not touch the object.
    (*GameClass::GetInstance())->DestroyObject(first);
    // Only the hero is read from here on; the pointer to the destroyed target must not be used
    // again.
    EXPECT_GT(FramesUntil([&] { return Hero() == "PlayerRunState" || Hero() == "PlayerIdleState"; }, 60), 0);
}

TEST_F(HeroCombatTest, TheHeavyBlowNamesEachMissingPartOfTheHero)
{
    // This player has a state machine and nothing else, and starts directly in the heavy blow, so
    // each part the state looks for is absent.
    Load(Object("player", "MainArea", {0, 0},
                nlohmann::json::array({Machine({"PlayerSuperHammerHitState"}, "PlayerSuperHammerHitState")}),
                1));
    StartLevel();
    Frames(1);
    std::vector<std::string> named;
    // The leading colon and trailing comma match the whole asserted expression, not a longer one
    // containing it. Other asserts are passed over. Order and repeats are kept, so a part reported
    // twice or out of turn fails the comparison.
    for (const std::string& text : Asserts())
        for (const char* expression : {"mHealth != nullptr", "mDirection != nullptr", "mAnimation != nullptr",
                                       "mPlayerInfo != nullptr"})
            if (text.find(std::string(":") + expression + ",") != std::string::npos)
                named.push_back(expression);
    EXPECT_EQ(named, (std::vector<std::string>{"mHealth != nullptr", "mDirection != nullptr",
                                               "mAnimation != nullptr", "mPlayerInfo != nullptr"}));
}

TEST_F(HeroCombatTest, TheHeavyBlowStrikesWithItsBoxAndTheShake)
{
    LoadHero({0, 0});
    StartLevel();
    Frames(5);
    PushKey(SDLK_x, true);
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerSuperHammerHitState"; }, 10), 0);
    Frames(70); // past the full charge: nothing happens while held
    EXPECT_EQ(Hero(), "PlayerSuperHammerHitState");
    EXPECT_EQ(Find("SuperHit"), nullptr);
    // Taken just before the release, so the distance measured later is the lunge alone and not
    // movement during the charge.
    const float charged = mHero->mPosition.x;
    PushKey(SDLK_x, false);

    ASSERT_GT(FramesUntil([&] { return Find("SuperHit") != nullptr; }, 90), 0);
    EXPECT_GT(mHero->mPosition.x, charged + 100.0f) << "the lunge";
    // Both positions are read in the frame the box first appears, before the hero or the box can
    // move apart from the 150 units between them.
    EXPECT_NEAR(Find("SuperHit")->mPosition.x, mHero->mPosition.x + 150.0f, 0.01f);
    EXPECT_FLOAT_EQ((*CameraLogic::GetInstance())->mShakeDuration, 0.2f);
    // The lock lasts beyond the strike itself and is released only when the state is left.
    EXPECT_TRUE(mHero->GetComponent<PlayerMovement>()->mbInputLocked);
    EXPECT_GT(FramesUntil([&] { return Hero() == "PlayerRunState" || Hero() == "PlayerIdleState"; }, 30), 0);
    EXPECT_FALSE(mHero->GetComponent<PlayerMovement>()->mbInputLocked);
}

TEST_F(HeroCombatTest, TheHeavyBlowsBoxMarksKindThreeInItsFirstFifthOfASecondOnly)
{
    // The hero stands 2500 units from the target, so the mark can only come from the box, which is
    // created directly without an attack.
    LoadHero({-2000, 0});
    GameObject* target = LoadTarget({500, 0});
    StartLevel();
    GameObject* box = CreateFromArchetype("SuperHit");
    // The cell is updated first because it needs the old position as well as the new one;
    // assigning mPosition beforehand would lose the place the box was filed under.
    box->UpdateCell(box->mPosition, {500, 0});
    box->mPosition = {500, 0};
    Frames(2);
    EXPECT_EQ(target->GetComponent<EnemyLogic>()->mLastHit, HitKind::SuperHammerHit);
    EnemyLogic* enemy = target->GetComponent<EnemyLogic>();
    // Clearing the mark shows whether contact sets it again. At 60 frames a second, the next check
    // falls at frame 8, about 0.13 s, and the last clearing at frame 14, about 0.23 s, on either
    // side of the 0.2 s limit.
    enemy->mLastHit = HitKind::None;
    Frames(6);
    EXPECT_EQ(enemy->mLastHit, HitKind::SuperHammerHit) << "still within 0.2 s, and every frame of contact";
    Frames(6);
    enemy->mLastHit = HitKind::None;
    Frames(5);
    EXPECT_EQ(target->GetComponent<EnemyLogic>()->mLastHit, HitKind::None) << "past 0.2 s";
}

TEST_F(HeroCombatTest, TheTackleDashesInvulnerableAndMarksKindTwo)
{
    LoadHero({0, 0});
    // The target stands on the path of the dash, which ends beyond x = 300.
    GameObject* target = LoadTarget({250, 0});
    StartLevel();
    Frames(30);
    PushKey(SDLK_c, true);
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerTackleState"; }, 5), 0);
    PushKey(SDLK_c, false);
    EXPECT_NE(Find("tackle"), nullptr);
    bool invulnerable = false;
    // Invulnerability is off again once the state has ended, so it is sampled during the dash and
    // remembered.
    const int frames = FramesUntil(
        [&]
        {
            invulnerable = invulnerable || mHero->GetComponent<Health>()->mbInvulnerable;
            return Hero() != "PlayerTackleState";
        },
        20);
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
    EXPECT_TRUE(invulnerable);
    // Steps of 50, 51, ... for six or seven updates.
    EXPECT_GT(mHero->mPosition.x, 300.0f);
    // Six steps, 50 to 55, add up to 315, inside the bounds; five would reach just 260.
    EXPECT_LT(mHero->mPosition.x, 370.0f);
    EXPECT_EQ(target->GetComponent<EnemyLogic>()->mLastHit, HitKind::Tackle);
    EXPECT_FALSE(mHero->GetComponent<Health>()->mbInvulnerable);
    // The box is looked for two frames after the state ends, which leaves time for its removal to
    // take effect.
    Frames(2);
    EXPECT_EQ(Find("tackle"), nullptr) << "the box goes with the state";
}

TEST_F(HeroCombatTest, TheSpinSpendsChargeAndAGrowingShareOfHealth)
{
    LoadHero({0, 0});
    GameObject* target = LoadTarget({80, 0});
    StartLevel();
    // The spin needs a joined companion, some charge and the unlock, besides an elapsed cooldown.
    CompanionCharge.mbCompanionJoined = true;
    CompanionCharge.mCharge = 1.0f;
    mHero->GetComponent<PlayerInfo>()->mbSpinUnlocked = true;
    Frames(130); // the spin's cooldown
    PushKey(SDLK_v, true);
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerHammerSpinState"; }, 5), 0);
    ASSERT_NE(Find("tornado"), nullptr);
    Frames(50);
    // Half the charge in 50 frames is about 0.01 a frame, so the remaining half is gone within the
    // 60 frames allowed below.
    EXPECT_NEAR(CompanionCharge.mCharge, 0.5f, 0.02f);
    // 0 + 0.001 + ... over about 50 frames.
    const float lost = 100.0f - mHero->GetComponent<Health>()->mHitPoints;
    // The loss grows by 0.001 each frame: 0.001 * 50 * 49 / 2 = 1.225. A frame more or less shifts
    // the sum by about 0.05, so the tolerance forgives a difference of two.
    EXPECT_NEAR(lost, 0.001f * 50 * 49 / 2, 0.15f);
    EXPECT_EQ(target->GetComponent<EnemyLogic>()->mLastHit, HitKind::HammerSpin);
    EXPECT_TRUE(mHero->GetComponent<PlayerInfo>()->mbSpinActive);
    // The charge runs out: the spin ends and the charge is not left below 0.
    EXPECT_GT(FramesUntil([&] { return Hero() != "PlayerHammerSpinState"; }, 60), 0);
    EXPECT_GE(CompanionCharge.mCharge, 0.0f);
    EXPECT_FALSE(mHero->GetComponent<PlayerInfo>()->mbSpinActive);
    PushKey(SDLK_v, false);
    Frames(2);
    EXPECT_EQ(Find("tornado"), nullptr);
}

TEST_F(HeroCombatTest, HurtTheHeroIsThrownBackOneHundredTenUnits)
{
    LoadHero({0, 0});
    StartLevel();
    Frames(2);
    PlayerMovement* movement = mHero->GetComponent<PlayerMovement>();
    // Direction and request are set by hand in place of an enemy's hit. The vector has length 1
    // and points left, so the 110 units come from the damaged state and not from the vector.
    movement->mKnockback = {-1.0f, 0.0f};
    movement->mbDamageRequested = true;
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerDamaged"; }, 3), 0);
    EXPECT_GT(FramesUntil([&] { return Hero() == "PlayerRunState" || Hero() == "PlayerIdleState"; }, 60), 0);
    EXPECT_NEAR(mHero->mPosition.x, -110.0f, 0.01f);
}

TEST_F(HeroCombatTest, DeathFadesTheCoverInAndRequestsTheTitle)
{
    LoadHero({0, 0});
    StartLevel();
    Frames(2);
    mHero->GetComponent<Health>()->mHitPoints = 0.0f;
    ASSERT_GT(FramesUntil([&] { return Hero() == "PlayerDeathState"; }, 3), 0);
    TextComp* text = Find("deathtext")->GetComponent<TextComp>();
    const Sprite* cover = Find("cover")->GetComponent<Sprite>();
    // The second half of this test measures 120 to 130 frames for a fade of 0.5, so going from 0
    // to 1 takes roughly 240 to 260. After 240 frames the cover is nearly opaque, and the
    // remainder fits in the 30 frames allowed next.
    Frames(240);
    EXPECT_GT(cover->mModColor.a, 0.9f);
    EXPECT_FALSE(text->mbTextVisible) << "the text waits for the opaque cover";
    const int opaque = FramesUntil([&] { return text->mbTextVisible; }, 30);
    ASSERT_GT(opaque, 0);
    EXPECT_NEAR(cover->mModColor.a, 1.0f, 0.001f);
    EXPECT_NE(CurrentLevelName, "Testing");
    // The fade still runs from 1 to 1.5 before the title is requested: about two seconds in which the
    // player reads the text, where showing it only with the request would give it a single frame.
    const int shown = FramesUntil([&] { return CurrentLevelName == "Testing"; }, 200);
    EXPECT_GE(shown, 120);
    EXPECT_LE(shown, 130);
    EXPECT_TRUE(text->mbTextVisible);
}

TEST_F(HeroCombatTest, ACopiedHeroCanStillBeHurtAndDie)
{
    LoadHero({0, 0});
    StartLevel();
    Frames(1);
    // Clone returns a new object that belongs to the caller, hence the delete at the end.
    Actor* copy = static_cast<Actor*>(mHero->GetComponent<Actor>()->Clone());
    StateMachine* machine = copy->mStateMachines.front();
    // A state lost in cloning would leave its transition with no target, so the whole list is
    // checked, hurt and death included.
    for (const std::string& name : kHeroStates)
        EXPECT_NE(machine->FindState(name.c_str()), nullptr) << name;
    delete copy;
}
} // namespace
