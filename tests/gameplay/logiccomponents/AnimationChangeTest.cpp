/*
 * Checks how a character's base animation name and facing become the clip that plays. PickSuffix
 * turns an angle into a direction suffix and a mirroring flag; ChangeAnimation takes the base
 * name, and Update follows the facing from then on. The hero's facing is set through
 * PlayerMovement, while other characters look towards the object named player. The remaining tests
 * cover wading, exact clip names, the colour flash and menu mode.
 */
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/GameStateManager.h"
#include "platform/skeleton/Animation.h"
#include "playerlogic/PlayerMovement.h"

#include <cmath>

namespace
{
// Objects from Character have no PlayerMovement, so they turn by where the player object stands.
// Tests that set a facing directly load a HeroRecord instead.
class AnimationChangeTest : public GameWorld
{
protected:
    // A character with a skeleton and AnimationChange, at a position.
    AnimationChange* Character(const std::string& name, Vec2 at)
    {
        GameObject* object =
            Load(Object(name, "MainArea", at,
                        nlohmann::json::array({Skeleton("Spark"), {{"_type", "AnimationChange"}}})));
        return object->GetComponent<AnimationChange>();
    }
    // Gives the full clip name with its suffix. A clip must already be playing, since the current
    // entry is used unchecked.
    static std::string Playing(const AnimationChange& change)
    {
        return change.AnimationComp()->mAnimationState->GetCurrent()->mAnimation->mName;
    }
    static float TrackTime(const AnimationChange& change)
    {
        return change.AnimationComp()->mAnimationState->GetCurrent()->mTrackTime;
    }
};

TEST(AnimationChangeDirections, AnglesGiveASuffixAndAMirroringOnBothArtSides)
{
    // Angle 0 is north, and positive angles have the target at +x. A null mWest marks an angle
    // that gets no suffix. The edges are not symmetric: -67.5 still gives _NW but 67.5 gives
    // nothing, and -157.5 gives _SW but 157.5 gives nothing. Values a hair beyond 180 must still
    // count as south, because rounding can produce them.
    struct Case
    {
        double mAngle;
        const char* mWest;
        bool mWestFlip;
        const char* mEast;
    };
    // The east-art mirroring is always the opposite of the west-art one.
    const Case cases[] = {
        {0, "_N", false, "_N"},
        {-22.5, "_N", false, "_N"},
        {22.5, "_NW", true, "_NE"},
        {45, "_NW", true, "_NE"},
        {-45, "_NW", false, "_NE"},
        {-67.5, "_NW", false, "_NE"},
        {-90, "_W", false, "_E"},
        {90, "_W", true, "_E"},
        {112.5, "_SW", true, "_SE"},
        {120, "_SW", true, "_SE"},
        {-135, "_SW", false, "_SE"},
        {-157.5, "_SW", false, "_SE"},
        {-170, "_S", false, "_S"},
        {180, "_S", false, "_S"},
        {-180, "_S", false, "_S"},
        {180.0000004, "_S", false, "_S"},
        {-180.0000004, "_S", false, "_S"},
        {67.5, nullptr, true, nullptr},
        {157.5, nullptr, false, nullptr},
    };
    for (const Case& c : cases)
    {
        bool westFlip = false;
        bool eastFlip = false;
        const int west = AnimationChange::PickSuffix(c.mAngle, true, westFlip);
        const int east = AnimationChange::PickSuffix(c.mAngle, false, eastFlip);
        if (c.mWest == nullptr)
        {
            // A negative result means no suffix and must not be used as an index into kSuffixes.
            // The mirroring flag is set even then, so it is checked for every angle below.
            EXPECT_LT(west, 0) << c.mAngle;
            EXPECT_LT(east, 0) << c.mAngle;
        }
        else
        {
            EXPECT_EQ(AnimationChange::kSuffixes[west], std::string(c.mWest)) << c.mAngle;
            EXPECT_EQ(AnimationChange::kSuffixes[east], std::string(c.mEast)) << c.mAngle;
        }
        EXPECT_EQ(westFlip, c.mWestFlip) << c.mAngle;
        EXPECT_EQ(eastFlip, !c.mWestFlip) << c.mAngle;
    }
}

TEST_F(AnimationChangeTest, EnemiesFaceTheHeroAndAZeroFacingKeepsTheDirection)
{
    GameObject* hero = Load(Object("player", "MainArea", {0, 0}, nlohmann::json::array()));
    // Towards the hero at the origin, Below looks along (0, 300), which is angle 0, and Left along
    // (300, 0), which is 90. OnTop has a zero vector and so no angle at all.
    AnimationChange* below = Character("Below", {0, -300});
    AnimationChange* left = Character("Left", {-300, 0});
    AnimationChange* onTop = Character("OnTop", {0, 0});
    left->mbUseWestArt = false;
    for (AnimationChange* change : {below, left, onTop})
        change->ChangeAnimation("ZodorRun");
    Frames(1);
    EXPECT_EQ(Playing(*below), "ZodorRun_N");
    EXPECT_FALSE(below->AnimationComp()->mbFlipX);
    // The hero at +x: a = 90, east art, not mirrored.
    EXPECT_EQ(Playing(*left), "ZodorRun_E");
    EXPECT_FALSE(left->AnimationComp()->mbFlipX);
    // The art side is read again on each update: the same angle of 90 now gives _W mirrored,
    // without a new ChangeAnimation.
    left->mbUseWestArt = true;
    Frames(1);
    EXPECT_EQ(Playing(*left), "ZodorRun_W");
    EXPECT_TRUE(left->AnimationComp()->mbFlipX);
    // A zero vector must not be taken for angle 0, which would give _N.
    EXPECT_EQ(Playing(*onTop), "ZodorRun_S") << "no facing keeps the starting direction";
    (void)hero;
}

TEST_F(AnimationChangeTest, AChangeOfFacingKeepsThePhaseAndAskingAgainPlaysNothing)
{
    GameObject* hero = Load(HeroRecord({}, {}));
    auto* change = hero->GetComponent<AnimationChange>();
    auto* movement = hero->GetComponent<PlayerMovement>();
    change->ChangeAnimation("ZodorRun");
    movement->mFacing = {1.0f, 0.0f};
    // Twenty frames bring the track well past its start, so a restart at 0 would show in the
    // comparisons below.
    Frames(20);
    ASSERT_EQ(Playing(*change), "ZodorRun_W");
    const float before = TrackTime(*change);
    change->ChangeAnimation("ZodorRun");
    EXPECT_EQ(TrackTime(*change), before) << "the running base name is not played again";

    // East to north-east: the new clip starts where the old one was, one frame on.
    movement->mFacing = {0.7071f, 0.7071f};
    Frames(1);
    EXPECT_EQ(Playing(*change), "ZodorRun_NW");
    EXPECT_TRUE(change->mbFlipX);
    // Starting the new clip from 0 would make the legs jump at each turn, so the old time is
    // carried over and only this frame's step is added.
    EXPECT_NEAR(TrackTime(*change), before + kFrame, 1e-4f);
}

TEST_F(AnimationChangeTest, TheHeroWadesInWaterAndExactNamesStayPut)
{
    GameObject* hero = Load(HeroRecord({}, {}));
    AnimationChange* companion = Character("companion", {200, 0});
    auto* change = hero->GetComponent<AnimationChange>();
    (*GameClass::GetInstance())->mbPlayerInWater = true;
    change->ChangeAnimation("ZodorRun");
    Frames(1);
    EXPECT_EQ(Playing(*change), "ZodorRun_Water_W");
    EXPECT_EQ(companion->mBaseName, "Idle");
    // From (200, 0) the hero lies at -90, hence _W. Nothing asked the companion for an animation;
    // it chose Idle by itself.
    EXPECT_EQ(Playing(*companion), "Idle_W") << "the companion plays its idle facing the hero, never wading";

    // With true the name is played as given, with neither _Water nor a direction added.
    change->ChangeAnimation("Lamia_Burbujis", true);
    EXPECT_EQ(Playing(*change), "Lamia_Burbujis");
    hero->GetComponent<PlayerMovement>()->mFacing = {0.0f, -1.0f};
    Frames(3);
    EXPECT_EQ(Playing(*change), "Lamia_Burbujis");
    // The direction is still tracked while an exact clip plays; only the clip is left alone.
    EXPECT_EQ(change->mSuffix, "_S");
}

TEST_F(AnimationChangeTest, AFlashOfTenFramesEndsOnTheEleventhUpdate)
{
    AnimationChange* change = Character("Galtz", {0, 0});
    change->AnimationComp()->mModColor = {1.0f, 0.0f, 0.0f, 1.0f};
    change->mFlashFrames = 10;
    change->mbFlash = true;
    // Update is called directly so that no world frame adds to the count. Updates 1 to 10 keep the
    // tint and the 11th restores white. Green is checked because red is 1 both before and after.
    for (int i = 0; i < 10; ++i)
        change->Update();
    EXPECT_EQ(change->AnimationComp()->mModColor.g, 0.0f);
    change->Update();
    EXPECT_EQ(change->AnimationComp()->mModColor, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(change->mbFlash);
}

TEST_F(AnimationChangeTest, MenuModeChangesNothing)
{
    AnimationChange* change = Character("Galtz", {0, 300});
    // The clip starts at once, without a frame. No hero is loaded, so _S is the starting
    // direction.
    change->ChangeAnimation("ZodorIddle");
    (*GameStateManager::GetInstance())->mbMenuMode = true;
    // Menu mode must stop both paths: the request does not even record the new base name, and the
    // update leaves the clip as it was.
    change->ChangeAnimation("ZodorRun");
    change->Update();
    EXPECT_EQ(change->mBaseName, "ZodorIddle");
    EXPECT_EQ(Playing(*change), "ZodorIddle_S");
}
} // namespace
