#include "GameLookup.h"
#include "GameObject.h"
#include "common/EnemyWorld.h"
#include "hudlogic/CompanionCharge.h"
#include "lamialogic/LamiaStates.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "playerlogic/PlayerInfo.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
const std::vector<std::string> kLamiaStates = {
    "LamiaChaseState", "LamiaLeaveWaterState", "LamiaAttackState",     "LamiaEnterWaterState",
    "LamiaStunState",  "Lamia_HammerHit",      "Lamia_SuperHammerHit", "LamiaDieState"};

class LamiaTest : public EnemyWorld
{
protected:
    void SetUp() override
    {
        EnemyWorld::SetUp();
        std::srand(5);
        CompanionCharge = CompanionChargeRecord{};
        CompanionCharge.mbCompanionJoined = true;
        // A shot that stays where it was fired, so the test can count it.
        WriteSpriteArchetype("normalproj");
    }

    GameObject* LoadLamia(Vec2 hero, Vec2 lamia = {})
    {
        mHero = Load(HeroRecord(hero));
        nlohmann::json states = nlohmann::json::array();
        for (const std::string& state : kLamiaStates)
            states.push_back({{"_type", state}});
        // The file's numbers are replaced on entry.
        states[0]["mVelocity"] = 2.0;
        states[0]["range"] = 100.0;
        nlohmann::json machine = {
            {"_type", "Actor"},
            {"State Machines",
             nlohmann::json::array(
                 {{{"Name", "Lamia"}, {"States", states}, {"CurrentStateName", kLamiaStates[0]}}})}};
        mLamia = Load(Object("Lamia", "MainArea", lamia,
                             nlohmann::json::array({EnemySkeleton("Lamia_Burbujis"),
                                                    machine,
                                                    {{"_type", "Health"}},
                                                    {{"_type", "EnemyLogic"}},
                                                    {{"_type", "AnimationChange"}}}),
                             0));
        return mLamia;
    }

    template <typename T> T* StateNamed(const char* name)
    {
        return dynamic_cast<T*>(mLamia->GetComponent<Actor>()->mStateMachines.front()->FindState(name));
    }
    LamiaChaseState* Chase() { return StateNamed<LamiaChaseState>("LamiaChaseState"); }
    float HitPoints() { return mLamia->GetComponent<Health>()->mHitPoints; }
    void Hit(HitKind kind) { EnemyLogic::RegisterHit(mLamia, kind); }
    // Frames until the Lamia is in that state; -1 when it does not get there within limit.
    int FramesUntil(const std::string& state, int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (StateOf(mLamia) == state)
                return i;
        }
        return -1;
    }

    // The hero 800 to the side that puts the Lamia's spot between the two (the spot's side is the first
    // draw), so it swims there without coming within 450 of him.
    static Vec2 HeroBesideTheSpot()
    {
        std::srand(5);
        const bool left = (std::rand() % 10000) / 10000.0f > 0.5f;
        std::srand(5);
        return {left ? 800.0f : -800.0f, 0.0f};
    }

    GameObject* mHero = nullptr;
    GameObject* mLamia = nullptr;
};

// One frame of the chase from the Lamia at the origin, by where the hero stands.
TEST_F(LamiaTest, ChaseMovesByTheHerosDistance)
{
    struct Case
    {
        Vec2 hero;
        const char* what;
    };
    const Case cases[] = {{{1000, 0}, "swims 5 towards him"},
                          {{1300, 0}, "beyond 1250 it stays"},
                          {{800, 0}, "within 850 it heads for a spot beside him"},
                          {{400, 0}, "within 450 it flees at 15"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadLamia(c.hero);
        Frames(1);
        ASSERT_EQ(StateOf(mLamia), "LamiaChaseState");
        LamiaChaseState* chase = Chase();
        EXPECT_FLOAT_EQ(HitPoints(), 30.0f) << "the first chase gives its hit points";
        EXPECT_FLOAT_EQ(chase->range, 750.0f) << "entry replaces the file's numbers";
        const float moved = mLamia->mPosition.Length();
        if (c.hero.x == 1000)
            EXPECT_EQ(mLamia->mPosition, Vec2(5, 0));
        else if (c.hero.x == 1300)
            EXPECT_EQ(mLamia->mPosition, Vec2(0, 0));
        else
        {
            ASSERT_TRUE(chase->mbRetreatChosen);
            if (!chase->mbFleeing)
            {
                EXPECT_FLOAT_EQ(std::abs(chase->mRetreatPoint.x - c.hero.x), 700.0f);
                EXPECT_LE(std::abs(chase->mRetreatPoint.y - c.hero.y), 500.0f);
            }
            EXPECT_NEAR(moved, c.hero.x == 800 ? 5.0f : 15.0f, 1e-3f);
            EXPECT_EQ(chase->mbFleeing, c.hero.x == 400);
        }
        RemoveObject(mLamia);
        RemoveObject(mHero);
        Frames(2);
    }
}

// Fleeing ends by distance: at 900 from the hero it surfaces, and its speed is 5 again.
TEST_F(LamiaTest, FlightEndsAt900AndSurfacingRestoresTheSpeed)
{
    LoadLamia({400, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Chase()->mVelocity, 15.0f);
    ASSERT_GT(FramesUntil("LamiaLeaveWaterState", 200), 0);
    EXPECT_GE((mHero->mPosition - mLamia->mPosition).Length(), 900.0f);
    EXPECT_FLOAT_EQ(Chase()->mVelocity, 5.0f);
    EXPECT_FALSE(Chase()->mbFleeing);
}

// The whole cycle: swim to the spot, surface, one shot at 4/7 of the attack, dive, chase again.
TEST_F(LamiaTest, SurfacesShootsOnceAndDives)
{
    LoadLamia(HeroBesideTheSpot());
    ASSERT_GT(FramesUntil("LamiaLeaveWaterState", 400), 0);
    const Vec2 spot = Chase()->mRetreatPoint;
    EXPECT_LT((mLamia->mPosition - spot).Length(), 20.0f);
    EXPECT_NEAR(FramesUntil("LamiaAttackState", 120), 58, 1) << "0.95 of the 1 s surfacing";
    EXPECT_EQ(Count("normalproj"), 0);
    Frames(33);
    EXPECT_EQ(Count("normalproj"), 0);
    Frames(3);
    EXPECT_EQ(Count("normalproj"), 1) << "at 4/7 of the 1 s attack";
    EXPECT_EQ(All("normalproj").front()->mPosition, mLamia->mPosition);
    EXPECT_GT(FramesUntil("LamiaEnterWaterState", 60), 0);
    EXPECT_EQ(Count("normalproj"), 1) << "one shot per attack";
    EXPECT_GT(FramesUntil("LamiaChaseState", 60), 0);
    // Without the hero's music the attack reports it and goes on.
    bool reported = false;
    for (const std::string& text : Asserts())
        reported = reported || text.find("mBackMusic != nullptr") != std::string::npos;
    EXPECT_TRUE(reported);
}

// Three hammer blows of 10 kill it: a kill for the hero, a charge for the companion, the object removed.
TEST_F(LamiaTest, ThreeHammerBlowsKillIt)
{
    LoadLamia({1300, 0});
    Frames(1);
    for (int blow = 1; blow <= 3; ++blow)
    {
        SCOPED_TRACE(blow);
        Hit(HitKind::HammerHit);
        EXPECT_EQ(FramesUntil("Lamia_HammerHit", 3), 2) << "named in one update, entered in the next";
        EXPECT_FLOAT_EQ(HitPoints(), 30.0f - 10.0f * blow);
        EXPECT_EQ(mLamia->GetComponent<EnemyLogic>()->mLastHit, HitKind::None);
        if (blow < 3)
        {
            EXPECT_NEAR(FramesUntil("LamiaChaseState", 70), 58, 1);
        }
    }
    EXPECT_EQ(FramesUntil("LamiaDieState", 3), 1) << "named by the third blow's first update";
    EXPECT_EQ(mHero->GetComponent<PlayerInfo>()->mEnemyKills, 1);
    EXPECT_FLOAT_EQ(CompanionCharge.mCharge, 1.0f);
    Frames(61);
    Frames(2);
    EXPECT_EQ(Count("Lamia"), 0);
}

// A heavy blow while surfacing stuns for three lengths; the blow stays pending and the chase answers it.
TEST_F(LamiaTest, HeavyBlowWhileSurfacingStunsThenStrikes)
{
    LoadLamia(HeroBesideTheSpot());
    ASSERT_GT(FramesUntil("LamiaLeaveWaterState", 400), 0);
    Hit(HitKind::SuperHammerHit);
    EXPECT_EQ(FramesUntil("LamiaStunState", 3), 2);
    const int stunned = FramesUntil("LamiaChaseState", 240);
    EXPECT_NEAR(stunned, 182, 2) << "three lengths of the 1 s stun";
    EXPECT_EQ(FramesUntil("Lamia_SuperHammerHit", 3), 1)
        << "the chase's first update answers the pending blow";
    EXPECT_FLOAT_EQ(HitPoints(), 10.0f);
    EXPECT_NEAR(FramesUntil("LamiaChaseState", 70), 58, 1);
    // One more hammer blow ends it.
    Hit(HitKind::HammerHit);
    EXPECT_GT(FramesUntil("LamiaDieState", 70), 0);
}

TEST_F(LamiaTest, CopiedStatesKeepTheirSettings)
{
    LoadLamia({1000, 0});
    Frames(1);
    LamiaChaseState* chase = Chase();
    chase->mVelocity = 9.0f;
    chase->mbRetreatChosen = true;
    std::unique_ptr<State> copy(chase->Clone());
    auto* chaseCopy = dynamic_cast<LamiaChaseState*>(copy.get());
    ASSERT_NE(chaseCopy, nullptr);
    EXPECT_FLOAT_EQ(chaseCopy->mVelocity, 9.0f);
    EXPECT_TRUE(chaseCopy->mbRetreatChosen);
    nlohmann::json written;
    chaseCopy->ToJson(written);
    EXPECT_EQ(written, (nlohmann::json{{"mVelocity", 9.0}, {"range", 750.0}}));
    EXPECT_THROW(chaseCopy->FromJson(nlohmann::json{{"range", 1.0}}), nlohmann::json::type_error);

    auto* heavy = StateNamed<Lamia_SuperHammerHit>("Lamia_SuperHammerHit");
    heavy->mDamage.value = 25.0f;
    std::unique_ptr<State> heavyCopy(heavy->Clone());
    auto* clone = dynamic_cast<Lamia_SuperHammerHit*>(heavyCopy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->mDamage.value, 25.0f);
    // The copy's map names its own number, not the original's.
    EXPECT_EQ(clone->mProperties.at("damage"), &clone->mDamage);
    // A copied enemy keeps every state.
    std::unique_ptr<GameObject> twin(mLamia->CloneUninitialized());
    EXPECT_EQ(twin->GetComponent<Actor>()->mStateMachines.front()->mStates.size(), kLamiaStates.size());
}
} // namespace
