/*
 * Gives a stalactite its orders through two flags on its logic component, then checks the paused
 * flag of its skeleton and whether the object still exists. Flags are set between frames and acted
 * on in a following update.
 */
#include "GameObject.h"
#include "common/EnemyWorld.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "sorginalogic/StalactiteLogic.h"

#include <gtest/gtest.h>

namespace
{
class StalactiteTest : public EnemyWorld
{
protected:
    GameObject* LoadStalactite(bool paused)
    {
        // The skeleton record is patched before loading, so a test chooses whether the animation
        // starts out paused.
        nlohmann::json skeleton = EnemySkeleton("Grow", false);
        skeleton["mbPause"] = paused;
        GameObject* stalactite =
            Load(Object("estalactite1", "MainArea", {-24013, 7160},
                        nlohmann::json::array({skeleton, {{"_type", "StalactiteLogic"}}})));
        mLogic = stalactite->GetComponent<StalactiteLogic>();
        mSkeleton = stalactite->GetComponent<SpineAnimation>();
        return stalactite;
    }

    StalactiteLogic* mLogic = nullptr;
    SpineAnimation* mSkeleton = nullptr;
};

// A play order runs the 1 s animation once and leaves it on its last frame; a second order after that
// unpauses and pauses within the same update.
TEST_F(StalactiteTest, PlaysOnceAndStaysOnItsLastFrame)
{
    LoadStalactite(true);
    EXPECT_FLOAT_EQ(mLogic->mAnimationLength, 1.0f);
    Frames(30);
    EXPECT_TRUE(mSkeleton->mbPause) << "nothing happens without an order";

    mLogic->mbPlay = true;
    Frames(1);
    EXPECT_FALSE(mSkeleton->mbPause);
    // With the frame before, 59 frames or about 0.98 s have run, just short of the end. Three more
    // pass the full second.
    Frames(58);
    EXPECT_FALSE(mSkeleton->mbPause);
    Frames(3);
    EXPECT_TRUE(mSkeleton->mbPause);
    EXPECT_FALSE(mLogic->mbPlay);

    mLogic->mbPlay = true;
    Frames(1);
    EXPECT_TRUE(mSkeleton->mbPause);
    EXPECT_FALSE(mLogic->mbPlay);
}

TEST_F(StalactiteTest, ReleaseRemovesItEvenWhilePlaying)
{
    LoadStalactite(false);
    mLogic->mbPlay = true;
    Frames(10);
    // The play order is still pending, so the release has to win over it.
    mLogic->mbRelease = true;
    Frames(3);
    EXPECT_EQ(Count("estalactite1"), 0);
    EXPECT_EQ(Find("estalactite1"), nullptr);
}

TEST_F(StalactiteTest, WithoutASkeletonTheCheckFails)
{
    Load(Object("estalactite2", "MainArea", {0, 0}, nlohmann::json::array({{{"_type", "StalactiteLogic"}}})));
    // Stops here if nothing was logged, since back() needs an entry.
    ASSERT_FALSE(Asserts().empty());
    EXPECT_NE(Asserts().back().find("mAnimation != nullptr"), std::string::npos);
    Frames(2);
}
} // namespace
