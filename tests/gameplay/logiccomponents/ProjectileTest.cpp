// Every kind of shot as the shooters fire it (spawned from its archetype, placed, launched), on the real
// frame: homing and weakening shots, the bomb's burst, straight shots, falling rocks; and each strikes once.
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "common/FightWorld.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/ProjectileLogic.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
using nlohmann::json;
using Paths = std::vector<std::string>;

// Fires shots into a world with a hero and lets whole frames run, then reads the results from his
// health, the sounds played and the objects left behind.
class ProjectileTest : public FightWorld
{
protected:
    void SetUp() override
    {
        FightWorld::SetUp();
        // A fixed seed makes the random draws repeat from run to run.
        srand(7);
    }
    // As a shooter does: spawn, place, set the target of a rock, launch.
    ProjectileLogic* Fire(const char* archetype, Vec2 at, Vec2 target = {})
    {
        // The result is null both when the archetype cannot be spawned and when the spawned object
        // has no ProjectileLogic.
        GameObject* shot = CreateFromArchetype(archetype);
        if (shot == nullptr)
            return nullptr;
        // UpdateCell takes the old and the new position, so it has to run before mPosition is
        // overwritten.
        shot->UpdateCell(shot->mPosition, at);
        shot->mPosition = at;
        auto* logic = shot->GetComponent<ProjectileLogic>();
        if (logic != nullptr)
        {
            // The target must be in place before Launch, which already puts a rock's shadow there:
            // the rock tests find the shadow before a frame has run.
            logic->mTarget = target;
            logic->Launch();
        }
        return logic;
    }
    // Looks the hero up by name on each call, so one must be loaded.
    float HeroHealth() const { return Find("player")->GetComponent<Health>()->mHitPoints; }
    // The hero's hurt cries spawned so far (each plays twice: as it starts and at his request).
    std::size_t Cries() { return CountNamed("SFXEmitterPlayeHurt"); }
};

TEST_F(ProjectileTest, AHomingShotTurnsAfterTheHeroAndGoesAfterThreeSeconds)
{
    GameObject* hero = Load(HeroRecord({0, 0}));
    ProjectileLogic* shot = Fire("smartproj", {-300, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->mType, 1);
    GameObject* object = shot->GetOwner();
    // The handle turns false when the object goes, whereas the raw pointer could not be asked once
    // it is deleted.
    const ObjectHandle handle = object->GetHandle();
    Frames(1);
    EXPECT_FLOAT_EQ(object->mPosition.x, -290.0f);
    // He runs up and away faster than it flies: it turns after him and never reaches him.
    for (int i = 0; i < 60; ++i)
    {
        // The hero climbs 12 units a frame and the shot covers 10, as its first frame from -300 to
        // -290 showed, so only its lifetime can end the chase.
        hero->mPosition += Vec2(0, 12);
        Frames(1);
    }
    EXPECT_GT(object->mPosition.y, 100.0f) << "it turned after him";
    EXPECT_NEAR(shot->mHeading.Length(), 1.0f, 1e-5f);
    // One frame plus the loop's sixty have passed. The bound of 400 ends the wait if the shot
    // stays alive.
    int frames = 61;
    while (handle && frames < 400)
    {
        hero->mPosition += Vec2(0, 12);
        Frames(1);
        ++frames;
    }
    // Three seconds at 60 frames a second are 180 frames, and the handle is seen empty two frames
    // later.
    EXPECT_EQ(frames, 182) << "3 s";
    EXPECT_FLOAT_EQ(HeroHealth(), 100.0f);
}

TEST_F(ProjectileTest, AWeakeningShotThatHitsDebuffsWithoutDamageButStillHurtsToHear)
{
    GameObject* hero = Load(HeroRecord({0, 0}));
    ProjectileLogic* shot = Fire("debufproj", {-100, 0});
    const ObjectHandle handle = shot->GetOwner()->GetHandle();
    // Fifteen frames are enough for the shot to cross the 100 units to the hero, debuff him and be
    // removed.
    Frames(15);
    EXPECT_TRUE(hero->GetComponent<PlayerInfo>()->mbDebuffed);
    EXPECT_FLOAT_EQ(HeroHealth(), 100.0f);
    EXPECT_EQ(Cries(), 1u);
    EXPECT_FALSE(handle);
}

// A straight shot and the plain one: their speed and damage.
TEST_F(ProjectileTest, StraightShotsFlyAtTheirSpeedAndHitForTheirDamage)
{
    struct Case
    {
        const char* mArchetype;
        int mType;
        // Units covered in one frame, not in a second.
        float mSpeed;
        float mDamage;
    };
    for (const Case& c : {Case{"childproj", 4, 25.0f, 10.0f}, Case{"normalproj", 6, 30.0f, 15.0f}})
    {
        SCOPED_TRACE(c.mArchetype);
        GameObject* hero = Load(HeroRecord({0, 0}));
        const float before = HeroHealth();
        ProjectileLogic* shot = Fire(c.mArchetype, {-600, 0});
        EXPECT_EQ(shot->mType, c.mType);
        // Read after Fire, so the difference below is the movement of exactly one frame.
        const float x = shot->GetOwner()->mPosition.x;
        Frames(1);
        EXPECT_FLOAT_EQ(shot->GetOwner()->mPosition.x - x, c.mSpeed);
        // The shot starts 600 units away, which takes at most 24 frames at 25 a frame and 20 at
        // 30, so 40 more leave room for the hit.
        Frames(40);
        EXPECT_FLOAT_EQ(before - HeroHealth(), c.mDamage);
        // The hero goes before the next case loads another, as HeroHealth finds him by name. The
        // two frames let the removal finish.
        RemoveObject(hero);
        Frames(2);
    }
}

TEST_F(ProjectileTest, ABombBurstsAtOnceIntoEightShotsStartingEastAndTurningLeft)
{
    // The hero stands 2000 units away, out of reach of the bomb and its children in the one frame
    // that runs.
    Load(HeroRecord({2000, 0}));
    ProjectileLogic* bomb = Fire("bombproj", {0, 0});
    ASSERT_EQ(bomb->mType, 3);
    const ObjectHandle handle = bomb->GetOwner()->GetHandle();
    // The result is dropped on purpose: it clears the sounds heard so far, so the next call
    // returns only the burst.
    Played();
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Played(), Paths{CueSound("SFXEmitterSorExplo")});
    std::vector<ProjectileLogic*> children;
    for (const Space* space : mList->mSpaces)
        for (GameObject* object : space->mObjects)
            if (object->mName == "childproj")
                children.push_back(object->GetComponent<ProjectileLogic>());
    ASSERT_EQ(children.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k)
    {
        // Neighbouring shots are 45 degrees apart: k = 0 heads for (1, 0) and k = 2 for (0, 1).
        // The check also relies on the children standing in the space in the order they were
        // spawned.
        const float angle = static_cast<float>(k) * 3.14159265f / 4.0f;
        EXPECT_NEAR(children[k]->mHeading.x, std::cos(angle), 1e-5f) << k;
        EXPECT_NEAR(children[k]->mHeading.y, std::sin(angle), 1e-5f) << k;
    }
}

TEST_F(ProjectileTest, ARockLandsOnceLeavingDustAndHurtingOnlyAHeroWithinReach)
{
    struct Case
    {
        float mHeroDistance;
        float mDamage;
    };
    // The two distances enclose the rock's reach: a hero at 150 loses 10 hit points and one at 200
    // loses none.
    for (const Case& c : {Case{150.0f, 10.0f}, Case{200.0f, 0.0f}})
    {
        SCOPED_TRACE(c.mHeroDistance);
        GameObject* hero = Load(HeroRecord({c.mHeroDistance, 0}));
        // Dropped from 1000 above a target at the origin, as the Gentila drops it.
        ProjectileLogic* rock = Fire("projectilerock", {0, 1000}, {0, 0});
        ASSERT_EQ(rock->mType, 5);
        // The shadow is an object of its own, held by handle so that its removal can be seen after
        // the landing.
        const ObjectHandle shadow = rock->mShadow;
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow.Get()->mPosition, Vec2(0, 0));
        const Vec2 scale = shadow.Get()->mScale;
        Played();
        Frames(1);
        EXPECT_FLOAT_EQ(rock->GetOwner()->mPosition.y, 970.0f) << "two moves of 15";
        EXPECT_EQ(shadow.Get()->mScale, scale + Vec2(0.2f, 0.2f));
        // At 30 units a frame the remaining 970 take about 33 frames, so the landing falls well
        // inside these 40.
        Frames(40);
        EXPECT_FALSE(shadow);
        EXPECT_FLOAT_EQ(100.0f - HeroHealth(), c.mDamage);
        Paths rockSounds;
        // Other sounds, such as the hero's cry when he is hit, may lie in the same list, so only
        // the rock's own path is counted.
        for (const std::string& path : Played())
            if (path == CueSound("SFXEmitterGenRock"))
                rockSounds.push_back(path);
        EXPECT_EQ(rockSounds.size(), 1u);
        EXPECT_EQ(CountNamed("RockFall"), 1u);
        EXPECT_EQ(CountNamed("projectilerock"), 0u);
        Frames(5);
        EXPECT_EQ(CountNamed("RockFall"), 1u) << "lands once";
        RemoveObject(hero);
        // The dust outlives the landing and would add to the next case's count of RockFall.
        RemoveObject(Find("RockFall"));
        Frames(2);
    }
}

TEST_F(ProjectileTest, ARockThatTouchesTheHeroInFlightHurtsSoundsAndTakesItsShadow)
{
    Load(HeroRecord({0, 500}));
    // The rock starts 200 above the hero and falls 30 a frame. Eight frames would bring it to 460,
    // past him but still far above its target at 0, so the damage can only come from touching him.
    ProjectileLogic* rock = Fire("projectilerock", {0, 700}, {0, 0});
    const ObjectHandle shadow = rock->mShadow;
    Played();
    Frames(8);
    EXPECT_FLOAT_EQ(HeroHealth(), 90.0f);
    EXPECT_FALSE(shadow);
    EXPECT_EQ(CountNamed("RockFall"), 0u) << "it never landed";
    EXPECT_EQ(CountNamed("SFXEmitterGenRock"), 1u);
}

TEST_F(ProjectileTest, AShotHeldInPlaceDisappears)
{
    Load(HeroRecord({0, 0}));
    ProjectileLogic* shot = Fire("normalproj", {-2000, 0});
    GameObject* object = shot->GetOwner();
    const ObjectHandle handle = object->GetHandle();
    Frames(1);
    // With no speed the position stops changing. The first update still sees the move made before
    // it, and the second finds none and removes the shot.
    shot->mSpeed = 0.0f;
    Frames(1);
    EXPECT_TRUE(handle) << "it moved in the update before";
    Frames(1);
    EXPECT_FALSE(handle);
}

// A contact between two moving colliders is reported from both sides in the frame, and a removed shot may
// still be told of contacts before it is deleted: one damage, one cry, whatever.
TEST_F(ProjectileTest, AShotStrikesOnce)
{
    json hero = HeroRecord({0, 0});
    // The rigid body makes the hero a moving collider like the shot, which is what brings the
    // contact report from both sides. Zero gravity keeps him where he is.
    hero["Components"].push_back({{"_type", "RigidBody"},
                                  {"mColliderState", 0},
                                  {"mInvMass", 1},
                                  {"mDrag", 0.98},
                                  {"mGravity", {{"x", 0}, {"y", 0}}}});
    GameObject* player = Load(hero);
    ProjectileLogic* shot = Fire("childproj", {-20, 0});
    shot->mHeading = Vec2(1, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(HeroHealth(), 90.0f);
    EXPECT_EQ(Cries(), 1u);

    // Repeats the contact by hand on a shot that has already struck. The pointer is still usable
    // here because a removed shot is not deleted at once.
    shot->OnCollision(player->GetComponent<BoxCollider>());
    shot->Update();
    EXPECT_FLOAT_EQ(HeroHealth(), 90.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(HeroHealth(), 90.0f);
    EXPECT_EQ(Cries(), 1u);
    // The streamed front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(Asserts().empty()) << Asserts().front();
}

TEST_F(ProjectileTest, TheTypeIsReadAsANumberOrABooleanAndEveryCopyKeepsIt)
{
    ProjectileLogic shot;
    // A boolean is accepted as a number, true becoming 1, and 5.0 is read as the integer 5.
    shot.FromJson({{"_type", "ProjectileLogic"}, {"mType", true}});
    EXPECT_EQ(shot.mType, 1);
    shot.FromJson({{"_type", "ProjectileLogic"}, {"mType", 5.0}});
    EXPECT_EQ(shot.mType, 5);
    shot.FromJson({{"_type", "ProjectileLogic"}});
    EXPECT_EQ(shot.mType, 5) << "read only when present";
    json record;
    shot.ToJson(record);
    EXPECT_EQ(record, json({{"_type", "ProjectileLogic"}, {"mType", 5}}));

    shot.mTarget = Vec2(3, 4);
    // A handle that is not null but refers to no live object, so that the clone's null handle
    // shows it was dropped rather than never set.
    shot.mShadow = ObjectRegistry::kNeverLive;
    std::unique_ptr<IComp> clone(shot.Clone());
    auto* copy = static_cast<ProjectileLogic*>(clone.get());
    EXPECT_EQ(copy->mType, 5);
    EXPECT_EQ(copy->mTarget, Vec2(3, 4));
    EXPECT_TRUE(copy->mShadow.IsNull()) << "the shadow stays with its rock";
    // Equal although the two shadow handles differ, so the shadow takes no part in the comparison.
    EXPECT_TRUE(copy->Equals(&shot));
    ProjectileLogic target;
    target.CopyFrom(&shot);
    EXPECT_EQ(target.mType, 5);
}
} // namespace
