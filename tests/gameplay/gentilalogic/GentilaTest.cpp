/*
 * Follows a stone thrower on a cliff from her random wait through the throw to the landing of the
 * rock, stepping the world one frame at a time. Each stage is recognised by the state she is in
 * and by which spawned objects exist: the rising rock, the sliding shadow, then the falling rock.
 * The fixture predicts the random wait by sharing the seed with the idle state, so a test must
 * load her before anything else draws a number. Moving the hero between frames shows when his
 * position matters and when it no longer does.
 */
#include "GameObject.h"
#include "common/EnemyWorld.h"
#include "gentilalogic/GentilaStates.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/ProjectileLogic.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// Positions are written as offsets from here, so the distances in the tests can be read off
// directly.
const Vec2 kCliff{-10000, 3500};

class GentilaTest : public EnemyWorld
{
protected:
    void SetUp() override
    {
        EnemyWorld::SetUp();
        WriteSpriteArchetype("prockhand");
        WriteSpriteArchetype("ShadowGentila", {200, 100});
        WriteSpriteArchetype("SFXEmitterGentila");
        WriteArchetype("projectilerock",
                       Object("projectilerock", "MainArea", {0, 0},
                              nlohmann::json::array(
                                  {Box({100, 100}, true), {{"_type", "ProjectileLogic"}, {"mType", 5}}}),
                              7));
        std::srand(3);
        // Draws the number the idle state is going to draw, a whole 5 to 11 seconds, and then
        // seeds again so that the state gets the same one. The prediction holds only if the
        // state's draw is the first after the second seed and uses the same formula.
        mWait = static_cast<float>(std::rand() % 7 + 5);
        std::srand(3);
    }

    // Has to come first in a test, since mHero and mGentila are null until then.
    void LoadGentila(Vec2 hero)
    {
        mHero = Load(HeroRecord(hero));
        mGentila = Load(Object(
            "Gentila", "MainArea", kCliff,
            nlohmann::json::array({EnemySkeleton("Jentila_Idle", false),
                                   Machine({"GentilaIddleState", "GentilaLaunchState"}, "GentilaIddleState"),
                                   {{"_type", "AnimationChange"}}})));
    }
    // Looks the state up by name, whether or not it is the current one, so a test can watch its
    // fields through the whole throw.
    GentilaLaunchState* Launch()
    {
        return dynamic_cast<GentilaLaunchState*>(
            mGentila->GetComponent<Actor>()->mStateMachines.front()->FindState("GentilaLaunchState"));
    }
    int FramesUntil(const std::string& state, int limit)
    {
        // The state is checked only after a frame has run, so the result is at least 1 even if she
        // is already in it; -1 means the limit was reached.
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (StateOf(mGentila) == state)
                return i;
        }
        return -1;
    }

    float mWait = 0.0f;
    GameObject* mHero = nullptr;
    GameObject* mGentila = nullptr;
};

// The wait runs only while the hero is within 7000; coming back resumes it where it stood.
TEST_F(GentilaTest, WaitsItsRandomTimeOnlyWhileTheHeroIsInSight)
{
    // One unit out of sight. Further down exactly 7000 does count, so the boundary itself belongs
    // to the range.
    LoadGentila(kCliff + Vec2(0, -7001));
    Frames(600);
    EXPECT_EQ(StateOf(mGentila), "GentilaIddleState");
    auto* idle = dynamic_cast<GentilaIddleState*>(CurrentState(mGentila));
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->mWaitTime, mWait);
    EXPECT_FLOAT_EQ(idle->mTimer, 0.0f);
    EXPECT_TRUE(mGentila->GetComponent<SpineAnimation>()->mbFlipX);

    Place(mHero, kCliff + Vec2(0, -7000));
    Frames(60);
    Place(mHero, kCliff + Vec2(0, -9000));
    Frames(60);
    // The 60 frames at 7000 give one second; the 60 at 9000 neither add to it nor reset it.
    EXPECT_NEAR(idle->mTimer, 1.0f, 1e-3f);
    Place(mHero, kCliff + Vec2(0, -1500));
    const int rest = FramesUntil("GentilaLaunchState", 900);
    // With a wait of 5 seconds, for example, 240 frames remain. The longest wait, 11 seconds,
    // needs 660 in all and so fits the limits of 900.
    EXPECT_NEAR(rest, 60.0f * (mWait - 1.0f), 2.0f);
    EXPECT_EQ(mGentila->GetComponent<SpineAnimation>()->mCurrentAnimation, "Jentila_Attack");
}

// The throw: the rock rises from her hand, its shadow slides from her feet to where the hero stood when
// the rock left the screen, and the falling rock is aimed there, however he moved since.
TEST_F(GentilaTest, RockLandsWhereTheHeroStoodAtTheEndOfTheRise)
{
    LoadGentila(kCliff + Vec2(300, -1500));
    ASSERT_GT(FramesUntil("GentilaLaunchState", 900), 0);
    GentilaLaunchState* launch = Launch();
    EXPECT_EQ(Count("SFXEmitterGentila"), 0);
    Frames(61);
    EXPECT_EQ(Count("SFXEmitterGentila"), 1) << "the throw's sound after 1 s";
    // Starts at the frames already run since the launch began, so that the total compares with
    // 1.75 × 60 = 105.
    int windUp = 61;
    while (Count("prockhand") == 0 && windUp < 200)
    {
        Frames(1);
        ++windUp;
    }
    EXPECT_NEAR(windUp, 105, 1) << "thrown at 1.75 s";
    ASSERT_EQ(Count("prockhand"), 1);
    EXPECT_EQ(All("prockhand").front()->mPosition, kCliff + Vec2(-805, 1711));

    // The hero walks on every frame; the target is wherever he stood when the shadow set off.
    Vec2 aimed;
    for (int i = 0; i < 60 && !launch->mbShadowMoving; ++i)
    {
        // He is moved before the frame runs, so aimed is the position that this frame sees; when
        // the loop ends it is the one from the frame in which the shadow set off.
        Place(mHero, mHero->mPosition + Vec2(7, 0));
        aimed = mHero->mPosition;
        Frames(1);
    }
    ASSERT_TRUE(launch->mbShadowMoving);
    EXPECT_EQ(launch->mTarget, aimed);
    EXPECT_EQ(mGentila->GetComponent<SpineAnimation>()->mCurrentAnimation, "Jentila_Idle");
    Frames(1);
    ASSERT_EQ(Count("ShadowGentila"), 1);
    EXPECT_EQ(All("ShadowGentila").front()->mScale, Vec2(100, 50)) << "half the archetype's scale";

    // 10 units an update over about 1550 units.
    const float path = (aimed - kCliff).Length();
    int frames = 0;
    while (Count("projectilerock") == 0 && frames < 400)
    {
        // He goes on walking while the shadow slides: about 155 frames of 7 take him more than
        // 1000 units from the aimed spot. A rock that followed him would then have a clearly
        // different target.
        Place(mHero, mHero->mPosition + Vec2(7, 0));
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Count("projectilerock"), 1);
    // The frame run above to see the shadow is not in the count, which the tolerance of 3 absorbs.
    EXPECT_NEAR(frames, path / 10.0f, 3.0f);
    GameObject* rock = All("projectilerock").front();
    EXPECT_EQ(rock->GetComponent<ProjectileLogic>()->mTarget, aimed);
    EXPECT_GT(rock->mPosition.y, aimed.y + 1000.0f) << "from above the screen";
    // She is still launching in the frame that brings the falling rock, and is back in idle within
    // the next two.
    EXPECT_EQ(StateOf(mGentila), "GentilaLaunchState");
    Frames(2);
    EXPECT_EQ(Count("prockhand"), 0);
    // The sliding shadow is gone; the one left is the falling rock's own, on the landing spot.
    ASSERT_EQ(Count("ShadowGentila"), 1);
    EXPECT_EQ(All("ShadowGentila").front()->mPosition, aimed);
    EXPECT_EQ(StateOf(mGentila), "GentilaIddleState");
}

TEST_F(GentilaTest, CopiedStatesKeepTheirSettings)
{
    GentilaLaunchState launch("GentilaLaunchState");
    launch.mTarget = {3, 4};
    launch.mbShadowMoving = true;
    launch.mThrowTime = 2.5f;
    std::unique_ptr<State> copy(launch.Clone());
    // Clone returns the base type, so the cast also proves that the copy is a launch state and not
    // a plain State.
    auto* clone = dynamic_cast<GentilaLaunchState*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mTarget, Vec2(3, 4));
    EXPECT_TRUE(clone->mbShadowMoving);
    EXPECT_FLOAT_EQ(clone->mThrowTime, 2.5f);
    GentilaIddleState idle("GentilaIddleState");
    idle.mWaitTime = 9.0f;
    std::unique_ptr<State> idleCopy(idle.Clone());
    EXPECT_FLOAT_EQ(dynamic_cast<GentilaIddleState*>(idleCopy.get())->mWaitTime, 9.0f);
}
} // namespace
