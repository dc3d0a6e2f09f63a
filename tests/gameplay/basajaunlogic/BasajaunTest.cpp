/*
 * Walks a hero around a Basajaun and checks which state and which animation each position and each
 * stretch of frames leads to. The fixture loads the hero and the Basajaun into one world and keeps
 * plain pointers to both. The tests then move the hero, run frames and read the results back. A
 * second test works on bare state objects and needs no loaded world objects.
 */
#include "GameObject.h"
#include "basajaunlogic/BasajaunStates.h"
#include "common/EnemyWorld.h"
#include "graphics/spinecomp/SpineAnimation.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
const Vec2 kHome{1500, 800};

class BasajaunTest : public EnemyWorld
{
protected:
    // Call this before Animation() or any use of the two pointers, which stay null until then.
    void LoadBasajaun(Vec2 hero)
    {
        mHero = Load(HeroRecord(hero));
        mBasajaun =
            Load(Object("Basajaun", "MainArea", kHome,
                        nlohmann::json::array(
                            {EnemySkeleton("Cutting Iddle", false),
                             Machine({"BasajaunIddleState", "BasajaunTransitionState", "BasajaunTalkState"},
                                     "BasajaunIddleState"),
                             {{"_type", "AnimationChange"}}})));
    }
    std::string Animation() const { return mBasajaun->GetComponent<SpineAnimation>()->mCurrentAnimation; }

    GameObject* mHero = nullptr;
    GameObject* mBasajaun = nullptr;
};

// Where the hero stands decides each step; exactly 300 away is outside.
TEST_F(BasajaunTest, TurnsToTalkInsideThreeHundredUnits)
{
    LoadBasajaun(kHome + Vec2(300, 0));
    Frames(30);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunIddleState");
    EXPECT_EQ(Animation(), "Cutting Iddle");

    // Half a unit inside the radius, this time along y, so the distance counts in both axes.
    Place(mHero, kHome + Vec2(0, 299.5f));
    Frames(2);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunTransitionState");
    EXPECT_EQ(Animation(), "Transition Iddle");
    // Stepping out and back in during the turn changes nothing: only the end of the animation decides.
    mBasajaun->GetComponent<SpineAnimation>()->mbFlipX = true;
    Place(mHero, kHome + Vec2(2000, 0));
    Frames(20);
    EXPECT_FALSE(mBasajaun->GetComponent<SpineAnimation>()->mbFlipX) << "kept unmirrored while turning";
    // About 141 units away, so the hero is back inside when the turn ends and it goes on to talk.
    Place(mHero, kHome + Vec2(-100, 100));
    Frames(43);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunTalkState");
    EXPECT_EQ(Animation(), "Talking Iddle");
    Frames(120);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunTalkState");

    // Leaving turns it back; with the hero gone at the end it chops wood again.
    Place(mHero, kHome + Vec2(-300, 0));
    Frames(2);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunTransitionState");
    Frames(64);
    EXPECT_EQ(StateOf(mBasajaun), "BasajaunIddleState");
    EXPECT_EQ(Animation(), "Cutting Iddle");
}

TEST_F(BasajaunTest, CopiedStatesKeepTheirSettings)
{
    BasajaunTransitionState turn("BasajaunTransitionState");
    turn.mTimer = 0.25f;
    turn.mAnimationLength = 0.8f;
    turn.mTalkRadius = 450.0f;
    // Clone hands over a State the caller owns. The cast shows that the concrete type survived,
    // and the assertion stops the test before a null clone is read.
    std::unique_ptr<State> copy(turn.Clone());
    auto* clone = dynamic_cast<BasajaunTransitionState*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->mTimer, 0.25f);
    EXPECT_FLOAT_EQ(clone->mAnimationLength, 0.8f);
    EXPECT_FLOAT_EQ(clone->mTalkRadius, 450.0f);
    const std::unique_ptr<State> talk(BasajaunTalkState("BasajaunTalkState").Clone());
    EXPECT_NE(talk, nullptr);
}
} // namespace
