/*
 * Runs teleport triggers, the background camera sync and the timed level transition on a loaded
 * world and checks what each frame leaves behind. The fixture puts hero, companion, fader and
 * trigger into place; a test then steps frames and reads the running flag, the phase, the
 * positions and the fader's alpha. The trigger goes in last because it looks for the fader as soon
 * as it starts. Tests that loop over cases remove their objects and let two frames pass before the
 * next case, and move the camera back where an earlier run carried it off.
 */
#include "hudlogic/Teleport.h"
#include "logiccomponents/BackgroundCamSync.h"
#include "logiccomponents/TransitionLevel.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "common/GameWorld.h"
#include "graphics/CameraComp.h"
#include "graphics/Sprite.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "playerlogic/PlayerInfo.h"

namespace
{
// Far from the trigger at (100, 0), so an object found here can only have been carried by the
// teleport.
const Vec2 kSpawn{-23059.0f, 3500.0f};

// A trigger carries a kinematic body, so its ghost collider is tested against the hero's static one.
nlohmann::json TriggerBody()
{
    // Zero gravity and an inverse mass of 0 keep the trigger on the spot where it was loaded.
    return {{"_type", "RigidBody"},
            {"mGravity", {{"x", 0}, {"y", 0}}},
            {"mInvMass", 0.0},
            {"mDrag", 1.0},
            {"mColliderState", 2}};
}

// The pointers do not own their objects. Each Build or LoadTrigger makes new ones, so a looping
// test removes the old set first; otherwise two triggers would stand on the same spot.
class TeleportTest : public GameWorld
{
protected:
    // The hero on the trigger, the companion beside him and the HUD's fader.
    void Build(bool finalBattle, int witchKills, const char* companionName = "companion")
    {
        // The hero stands at the centre of the trigger, so contact needs no movement. His kills
        // are set before any frame runs, so the first contact already sees the right count.
        mHero = Load(HeroRecord({100, 0}));
        mHero->GetComponent<PlayerInfo>()->mWitchKills = witchKills;
        // The companion has no components at all: the teleport needs only its name and position.
        mCompanion = Load(Object(companionName, "MainArea", {50, 50}, nlohmann::json::array()));
        Load(HudRecords());
        nlohmann::json teleport = {{"_type", "Teleport"},
                                   {"spawn_point", {{"x", kSpawn.x}, {"y", kSpawn.y}}},
                                   {"mbToFinalBattle", finalBattle}};
        mTrigger = LoadTrigger(teleport);
    }
    // The teleport's trigger on the hero's spot: a ghost box of 300 x 300 with the given Teleport record.
    GameObject* LoadTrigger(const nlohmann::json& teleport)
    {
        return Load(Object("Teleport", "MainArea", {100, 0},
                           nlohmann::json::array({TriggerBody(),
                                                  {{"_type", "BoxCollider"},
                                                   {"mCollSize", {{"x", 300}, {"y", 300}}},
                                                   {"mOffset", {{"x", 0}, {"y", 0}}},
                                                   {"ghost", true},
                                                   {"mCollisionShape", 1}},
                                                  teleport})));
    }
    Teleport& Logic() const { return *mTrigger->GetComponent<Teleport>(); }
    // Works only after Build has loaded the HUD records, because the result of Find is used
    // unchecked.
    float FaderAlpha() const { return Find("fader")->GetComponent<Sprite>()->mModColor.a; }
    GameObject* MainCamera() const
    {
        // The partitioning keeps the camera as a component; the position that the teleport moves
        // belongs to the object that owns it.
        return (*SpacePartitioning::GetInstance())->GetCamera(mList->GetSpace("MainArea"))->GetOwner();
    }

    GameObject* mHero = nullptr;
    GameObject* mCompanion = nullptr;
    GameObject* mTrigger = nullptr;
};
} // namespace

TEST_F(TeleportTest, TheFinalBattlesTeleportOpensFromTwoWitchesOn)
{
    struct Case
    {
        bool finalBattle;
        int witches;
        bool runs;
    };
    // The limit is tried from both sides: 1 kill keeps the final battle's teleport shut, 2 and 3
    // open it. The last case shows that an ordinary teleport runs with no kills at all.
    for (const Case c :
         {Case{true, 1, false}, Case{true, 2, true}, Case{true, 3, true}, Case{false, 0, true}})
    {
        Build(c.finalBattle, c.witches);
        Frames(2);
        EXPECT_EQ(Logic().mbRunning, c.runs) << c.witches;
        for (GameObject* object : {mHero, mCompanion, mTrigger})
            RemoveObject(object);
        Frames(2);
    }
}

TEST_F(TeleportTest, ItsSpriteShowsWhetherTheHeroMayUseIt)
{
    const std::string authored = "..//Resources//Textures//authored.png";
    const std::string closed = "..//Resources//Textures//closed.png";
    const std::string open = "..//Resources//Textures//open.png";
    // These teleports have no body and no collider, so no contact can start them and only their
    // pictures change. With looks false both texture keys are left out of the record, which tests
    // a teleport that has no pictures to swap.
    auto teleport = [&](const char* name, bool finalBattle, bool looks)
    {
        nlohmann::json logic = {{"_type", "Teleport"}, {"mbToFinalBattle", finalBattle}};
        if (looks)
        {
            logic["mClosedTexture"] = closed;
            logic["mOpenTexture"] = open;
        }
        return Load(
            Object(name, "MainArea", {0, 0}, nlohmann::json::array({SpriteRecord(true, authored), logic})));
    };
    GameObject* toBoss = teleport("ToBoss", true, true);
    GameObject* plain = teleport("Plain", false, true);
    GameObject* bare = teleport("Bare", true, false);
    auto texture = [](GameObject* object) { return object->GetComponent<Sprite>()->GetTextureName(); };
    // The teleports must get through a frame with no hero in the world, and the one to the final
    // battle counts as closed until he appears.
    Frames(1);
    EXPECT_EQ(texture(toBoss), closed) << "no hero yet";
    // The hero comes after the teleports, far from them, so only the witch count changes.
    mHero = Load(HeroRecord({3000, 0}));
    Frames(1);
    EXPECT_EQ(texture(toBoss), closed);
    EXPECT_EQ(texture(plain), open) << "a plain teleport is always open";
    EXPECT_EQ(texture(bare), authored);
    // Reaching 2 kills must show on the next frame, without contact and without loading the
    // teleport again.
    mHero->GetComponent<PlayerInfo>()->mWitchKills = 2;
    Frames(1);
    EXPECT_EQ(texture(toBoss), open);
    // With neither texture named, the authored picture stays both while closed and once open.
    EXPECT_EQ(texture(bare), authored);
}

TEST_F(TeleportTest, FadesOutCarriesHeroCompanionAndCameraHoldsThenFadesIn)
{
    Build(true, 2, "companion");
    Frames(2);
    ASSERT_TRUE(Logic().mbRunning);
    // 20 frames are a third of a second. An alpha between 0.1 and 0.3 shows a gradual fade,
    // neither a jump to black nor one that has yet to start.
    Frames(20);
    const float partway = FaderAlpha();
    EXPECT_GT(partway, 0.1f);
    EXPECT_LT(partway, 0.3f);
    EXPECT_EQ(mHero->mPosition, Vec2(100, 0)) << "nothing moves while the screen darkens";
    // 2 + 20 + 90 = 112 frames have now run. The fade-out is over and phase 1, the hold, has
    // begun; hero, companion and camera all stand on exactly the same point, with no offset
    // between them.
    Frames(90);
    EXPECT_EQ(Logic().TeleportPhase, 1);
    EXPECT_EQ(mHero->mPosition, kSpawn);
    EXPECT_EQ(mCompanion->mPosition, kSpawn);
    EXPECT_EQ(MainCamera()->mPosition, kSpawn);
    // The hold keeps the hero on the spot.
    mHero->mPosition = kSpawn + Vec2(40, 0);
    Frames(1);
    EXPECT_EQ(mHero->mPosition, kSpawn);
    // After 112 + 1 + 125 = 238 frames the hold is over and phase 2 brings the picture back. The
    // next 110 frames finish it, so a whole run fits into 348 frames.
    Frames(125);
    EXPECT_EQ(Logic().TeleportPhase, 2);
    Frames(110);
    EXPECT_FALSE(Logic().mbRunning);
    EXPECT_LT(FaderAlpha(), 0.02f);
}

TEST_F(TeleportTest, FindsTheCompanionUnderEitherName)
{
    for (const char* name : {"companion", "Companion"})
    {
        // Contacts are gathered around the camera, which the last run carried away.
        MainCamera()->mPosition = {0, 0};
        // An ordinary teleport is used here, so the hero needs no kills and the name is the only
        // thing that differs between the runs.
        Build(false, 0, name);
        Frames(2 + 110);
        EXPECT_EQ(mCompanion->mPosition, kSpawn) << name;
        // Lets the hold and the fade-in run out before the objects go: 112 + 240 = 352 frames,
        // just over the 348 in which the full run is known to end.
        Frames(240);
        for (GameObject* object : {mHero, mCompanion, mTrigger})
            RemoveObject(object);
        Frames(2);
    }
}

TEST_F(TeleportTest, AMissingFaderIsReportedOnStartAndTheHeroStillTravels)
{
    // The first case has no fader object; the second has one without a Sprite. The text is part of
    // the failed condition, and its leading space makes the whole variable name match.
    const struct
    {
        bool mbFader;
        const char* mReport;
    } cases[] = {{false, " fader != nullptr,"}, {true, " fader_sprite != nullptr,"}};
    for (const auto& c : cases)
    {
        MainCamera()->mPosition = {0, 0};
        GameObject* fader =
            c.mbFader ? Load(Object("fader", "HUD", {0, 0}, nlohmann::json::array())) : nullptr;
        mHero = Load(HeroRecord({100, 0}));
        mTrigger = LoadTrigger({{"_type", "Teleport"}, {"spawn_point", {{"x", 900}, {"y", 0}}}});
        // Counts the matching reports afresh at each call, so the same check serves before and
        // after the run.
        const auto reported = [&]
        {
            int count = 0;
            for (const std::string& text : Asserts())
                count += text.find(c.mReport) != std::string::npos ? 1 : 0;
            return count;
        };
        // No frame has run since the trigger was loaded, so the report must come from its start
        // and not from a contact.
        EXPECT_EQ(reported(), 1) << c.mReport << " before any contact";
        Frames(120);
        EXPECT_EQ(mHero->mPosition, Vec2(900, 0)) << c.mReport;
        // Still 1 after 120 frames: the missing fader is not reported again while the teleport
        // runs.
        EXPECT_EQ(reported(), 1) << c.mReport << " once";
        for (GameObject* object : {mHero, mTrigger, fader})
            RemoveObject(object);
        Frames(2);
        ClearAsserts();
    }
}

TEST_F(TeleportTest, TheBackgroundCameraFollowsTheMainCamera)
{
    GameObject* main = MainCamera();
    main->mPosition = {1234, -56};
    // Differs from the 1920 x 1080 that the back camera is loaded with, so equal sizes at the end
    // prove a copy.
    main->GetComponent<CameraComp>()->mViewSize = {3000, 1700};
    // Without a "BackCamera" in "Background" there is nothing to follow.
    auto* lonely = new BackgroundCamSync();
    main->AddComponent(lonely);
    Frames(1);
    EXPECT_TRUE(lonely->mTarget.IsNull());
    main->RemoveComponent(lonely);

    GameObject* back = Load(
        Object("BackCamera", "Background", {0, 0},
               nlohmann::json::array(
                   {{{"_type", "CameraComp"},
                     {"mViewSize", {{"x", 1920}, {"y", 1080}}},
                     {"mbClean", false},
                     {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
                     {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                     {"mbDrawDebug", false}}})));
    // A new component is added once BackCamera exists; the first one was taken off, so only one
    // sync acts on the main camera.
    main->AddComponent(new BackgroundCamSync());
    Frames(1);
    EXPECT_EQ(back->mPosition, main->mPosition);
    EXPECT_EQ(back->GetComponent<CameraComp>()->mViewSize, Vec2(3000, 1700));
}

TEST_F(TeleportTest, ATransitionLevelMovesOnAfterItsTimeOrAtAPress)
{
    GameStateManager& manager = **GameStateManager::GetInstance();
    // This object is not part of the world. The test calls its Update by hand, which makes the
    // number of updates exact.
    TransitionLevel transition;
    transition.FromJson({{"_type", "TransitionLevel"}, {"mTotalTime", 3.0}, {"mNextLevel", "Testing"}});
    transition.Initialize();
    // A level request shows as a change of mNext, so the value from before is kept for comparison.
    const int next = manager.mNext;
    // 180 frames of 1/60 s make 3.0 s: the request waits for more than that.
    for (int frame = 0; frame < 180; ++frame)
    {
        manager.PollEvents();
        transition.Update();
    }
    EXPECT_EQ(manager.mNext, next);
    transition.Update();
    EXPECT_NE(manager.mNext, next);
    EXPECT_EQ(CurrentLevelName, "Testing");

    // A press asks at once; a key held from before does not count as one.
    manager.mNext = next;
    CurrentLevelName = "LevelWithSpaces";
    // Starting over matters: with more than 3 s still on the clock, the request would come without
    // a press and the check would prove nothing.
    transition.Initialize();
    // The order counts: the key event is queued, the input handler takes it in, and only then does
    // the transition ask about it. A second handler update with no new event turns the press into
    // a held key.
    PushKey(SDLK_SPACE, true);
    (*InputHandler::GetInstance())->Update();
    manager.PollEvents();
    transition.Update();
    EXPECT_EQ(CurrentLevelName, "Testing");
    manager.mNext = next;
    CurrentLevelName = "LevelWithSpaces";
    (*InputHandler::GetInstance())->Update();
    manager.PollEvents();
    transition.Update();
    EXPECT_EQ(manager.mNext, next) << "held, not pressed";
    CurrentLevelName = "LevelWithSpaces";
}
