/*
 * Checks four components that remove their own object: after a fade, after a fixed second, after
 * an animation has played once, or when the last death particle has died. Most tests load an
 * object named "Effect" carrying the component and count the frames until it has left its space.
 * Frames advance a sixtieth of a second, and the counts allow a few frames around the exact time.
 * The remaining tests check reading, copying and cloning without a running world.
 */
#include "logiccomponents/DeathParticles.h"
#include "logiccomponents/DestroyObjectTime.h"
#include "logiccomponents/DissapearOvertime.h"
#include "logiccomponents/DustRockLogic.h"

#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"

#include <cmath>
#include <memory>

namespace
{
class TimedRemovalTest : public GameWorld
{
protected:
    // The name is fixed because FramesUntilGone looks the object up by it, so a test should have
    // only one effect alive at a time.
    GameObject* Effect(nlohmann::json components)
    {
        return Load(Object("Effect", "MainArea", {10, 10}, std::move(components)));
    }
    // Frames until the effect has left its space, at most limit; the count, or -1.
    int FramesUntilGone(int limit)
    {
        // Counts from 1, the frame in which the object goes. An effect that was already gone also
        // gives 1.
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (Find("Effect") == nullptr)
                return i;
        }
        return -1;
    }
};

TEST_F(TimedRemovalTest, AFadeShowsHalfItsAlphaHalfWayAndRemovesTheObjectAfterItsTime)
{
    GameObject* effect = Effect(nlohmann::json::array(
        {SpriteRecord(), {{"_type", "DissapearOvertime"}, {"mTotalTime", 2.0}, {"mbFadeOut", true}}}));
    // Sixty frames are 1 s of the 2 s fade, so half the alpha is left and about 60 frames remain.
    Frames(60);
    EXPECT_NEAR(effect->GetComponent<Sprite>()->mModColor.a, 0.5f, 1e-4f);
    const int frames = FramesUntilGone(70);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
}

TEST_F(TimedRemovalTest, AFadeAfterAWaitStaysOpaqueThenFades)
{
    GameObject* effect = Effect(nlohmann::json::array({SpriteRecord(),
                                                       {{"_type", "DissapearOvertime"},
                                                        {"mTotalTime", 1.0},
                                                        {"mbFadeOut", true},
                                                        {"fade_after_time", true},
                                                        {"timer_before_fade", 3.0}}}));
    // 175 frames are 2.92 s, just short of the 3 s wait. With 35 more it is 3.5 s, halfway through
    // the 1 s fade, so the alpha is near 0.5.
    Frames(175);
    EXPECT_EQ(effect->GetComponent<Sprite>()->mModColor.a, 1.0f);
    Frames(35);
    EXPECT_LT(effect->GetComponent<Sprite>()->mModColor.a, 0.6f);
    EXPECT_GT(FramesUntilGone(70), 0);
}

TEST_F(TimedRemovalTest, WithoutATimeTheObjectGoesAtOnceAndNoAlphaIsNaN)
{
    GameObject* effect = Effect(nlohmann::json::array({SpriteRecord(), {{"_type", "DissapearOvertime"}}}));
    // Fading with no total time is the case where dividing elapsed by total time could give NaN.
    effect->GetComponent<DissapearOvertime>()->mbFadeOut = true;
    EXPECT_EQ(FramesUntilGone(1), 1);
    EXPECT_FALSE(std::isnan(effect->GetComponent<Sprite>()->mModColor.a));
}

TEST_F(TimedRemovalTest, TheFadeReadsOnlyTheKeysItFindsAndCopiesAllFour)
{
    DissapearOvertime fade;
    fade.mTotalTime = 4.0f;
    fade.FromJson({{"mbFadeOut", true}});
    EXPECT_EQ(fade.mTotalTime, 4.0f);
    EXPECT_TRUE(fade.mbFadeOut);
    EXPECT_THROW(fade.FromJson({{"mTotalTime", "long"}}), nlohmann::json::type_error);
    // A number is not taken for a boolean, so 1 throws instead of reading as true.
    EXPECT_THROW(fade.FromJson({{"fade_after_time", 1}}), nlohmann::json::type_error);
    // 2.5 and 0.75 are exact in binary, so they survive the trip through float and compare equal
    // in the JSON below.
    fade.FromJson({{"mTotalTime", 2.5}, {"fade_after_time", true}, {"timer_before_fade", 0.75}});

    DissapearOvertime copy;
    copy.CopyFrom(&fade);
    EXPECT_TRUE(copy.Equals(&fade));
    nlohmann::json a;
    nlohmann::json b;
    fade.ToJson(a);
    copy.ToJson(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, (nlohmann::json{{"_type", "DissapearOvertime"},
                                 {"mTotalTime", 2.5},
                                 {"mbFadeOut", true},
                                 {"fade_after_time", true},
                                 {"timer_before_fade", 0.75}}));
    copy.timer_before_fade = 1.0f;
    EXPECT_FALSE(copy.Equals(&fade));
}

TEST_F(TimedRemovalTest, ATimedDestroyTakesOneSecondWhateverItsFileSays)
{
    Effect(nlohmann::json::array({{{"_type", "DestroyObjectTime"}, {"destroy_time", 5.0}}}));
    // The file asks for 5 s, yet the object goes after about 60 frames.
    const int frames = FramesUntilGone(100);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
}

TEST_F(TimedRemovalTest, AClonedTimedDestroyGoesOnWithItsSourcesClockAndProperty)
{
    auto* source = new DestroyObjectTime();
    source->mTime = 0.5;
    {
        std::unique_ptr<IComp> clone(source->Clone());
        auto* copy = static_cast<DestroyObjectTime*>(clone.get());
        EXPECT_EQ(copy->mTime, 0.5);
        // The source is deleted before the property map is checked: a pointer copied over from it
        // would now point into freed memory instead of at the clone's own member.
        delete source;
        EXPECT_EQ(copy->mProperties.at("destroy_time"), &copy->mDestroyTime) << "its own property";
        EXPECT_EQ(copy->mDestroyTime.value, 1.0f);
    }
}

TEST_F(TimedRemovalTest, DustGoesWhenItsAnimationHasPlayedOnceOrAtOnceWithoutOne)
{
    Effect(nlohmann::json::array({Skeleton("Spark"), {{"_type", "DustRockLogic"}}}));
    const int frames = FramesUntilGone(100);
    EXPECT_GE(frames, 60) << "the clip lasts 1 s";
    EXPECT_LE(frames, 62);

    // With no skeleton there is no clip to wait for, so the first frame removes the object.
    Effect(nlohmann::json::array({{{"_type", "DustRockLogic"}}}));
    EXPECT_EQ(FramesUntilGone(2), 1);
}

TEST_F(TimedRemovalTest, DeathSparksFlyToTheCompanionAndGoOnceTheLastHasDied)
{
    // Loaded before the effect, so the companion is there to be found as the particles' target.
    GameObject* companion = Load(Object("companion", "MainArea", {300, 0}, nlohmann::json::array()));
    // Sparks live 0.5 to 0.8 s: emitted for 1.2 s, gone after 2 s.
    GameObject* effect =
        Effect(nlohmann::json::array({Particles({"sparks"}), {{"_type", "DeathParticles"}}}));
    auto* particles = effect->GetComponent<ParticleSystem>();
    particles->mbPause = false;
    ASSERT_NE(particles->mDestinationTarget, nullptr);
    // Moved after the target was taken, so the match below shows that the sparks track the
    // companion and not a stored position.
    companion->mPosition = {500, 50};
    Frames(1);
    EXPECT_EQ(*particles->mDestinationTarget, Vec2(500, 50));
    EXPECT_EQ(particles->mPosition, Vec2(10, 10));
    // That makes 73 frames, or 1.22 s, just past the 1.2 s of emission. The longest-lived spark
    // dies at 1.2 + 0.8 = 2 s, frame 120, which leaves about 47 frames.
    Frames(72);
    EXPECT_TRUE(particles->mbPause);
    const int frames = FramesUntilGone(100);
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 50);
}
} // namespace
