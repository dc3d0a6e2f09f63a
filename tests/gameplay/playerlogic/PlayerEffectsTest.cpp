/*
 * Checks two visuals that follow the hero's facing: the burst shown where a hammer lands and the
 * hero's own directional animation. The burst takes the hero's animation suffix, mirroring and
 * swing flag and turns them into one emitter name, so the hero must be loaded and have run a frame
 * before an effect is created. The directional animation must switch clips without restarting.
 * Track and Running read the outcome from the live animation track and the unpaused emitters.
 */
#include "playerlogic/HitEffects.h"
#include "playerlogic/PlayerAnimationChange.h"

#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/skeleton/Animation.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"

namespace
{
const std::vector<std::string> kEmitters = {"west", "SW", "south", "NW", "SE", "north", "NE", "east"};

class PlayerEffectsTest : public GameWorld
{
protected:
    // Requires an animation to be playing, since the current entry is dereferenced unchecked. The
    // tests call this again after each change instead of keeping the reference, because a new
    // animation can bring a new entry.
    static const skel::TrackEntry& Track(GameObject* object)
    {
        return *object->GetComponent<SpineAnimation>()->mAnimationState->GetCurrent();
    }
    // The names of the emitters of the effect that run now.
    static std::vector<std::string> Running(GameObject* effect)
    {
        std::vector<std::string> names;
        // GetComponent yields only the first emitter; the others of the same object hang off it
        // through NextPartSystem.
        for (ParticleSystem* link = effect->GetComponent<ParticleSystem>(); link != nullptr;
             link = link->NextPartSystem)
            if (!link->mbPause)
                names.push_back(link->mName);
        return names;
    }
    GameObject* HitEffect()
    {
        return Load(Object(
            "hiteffect", "MainArea", {100, 0},
            nlohmann::json::array({Skeleton("Spark"), Particles(kEmitters), {{"_type", "HitEffects"}}})));
    }
};

TEST(HitEffectsTable, TheEmitterFollowsFacingMirroringAndSwing)
{
    struct Case
    {
        const char* mSuffix;
        const char* mFirst;
        const char* mFirstMirrored;
        const char* mSecond;
        const char* mSecondMirrored;
    };
    // Mirroring swaps west for east, so "_W" turns SW into SE on the first swing and NW into NE on
    // the second. Names without a side, and both facings "_N" and "_S", stay as they are.
    for (const Case& c : {Case{"_NW", "west", "east", "north", "north"}, Case{"_W", "SW", "SE", "NW", "NE"},
                          Case{"_SW", "south", "south", "west", "east"}, Case{"_N", "NW", "NW", "NE", "NE"},
                          Case{"_S", "SE", "SE", "SW", "SW"}})
    {
        EXPECT_STREQ(HitEffects::EmitterFor(c.mSuffix, false, false), c.mFirst) << c.mSuffix;
        EXPECT_STREQ(HitEffects::EmitterFor(c.mSuffix, true, false), c.mFirstMirrored) << c.mSuffix;
        EXPECT_STREQ(HitEffects::EmitterFor(c.mSuffix, false, true), c.mSecond) << c.mSuffix;
        EXPECT_STREQ(HitEffects::EmitterFor(c.mSuffix, true, true), c.mSecondMirrored) << c.mSuffix;
    }
    // Eastern facings are drawn as mirrored western art, so no suffix names them and the lookup
    // gives null, as it does for an empty suffix.
    for (const char* other : {"_E", "_NE", "_SE", ""})
        EXPECT_EQ(HitEffects::EmitterFor(other, false, false), nullptr) << other;
}

TEST_F(PlayerEffectsTest, AHitEffectShowsItsEmitterForTwoFramesAndHidesBeforeItsClipEnds)
{
    GameObject* hero = Load(HeroRecord({}, {}));
    hero->GetComponent<AnimationChange>()->ChangeAnimation("ZodorRun");
    hero->GetComponent<PlayerMovement>()->mFacing = {-1.0f, 0.0f};
    // The suffix is worked out during a frame, so the new facing shows up as "_W" only after this
    // one.
    Frames(1);
    ASSERT_EQ(hero->GetComponent<AnimationChange>()->mSuffix, "_W");

    GameObject* first = HitEffect();
    EXPECT_TRUE(Running(first).empty());
    EXPECT_FLOAT_EQ(Track(first).mAnimationStart, 0.15f);
    Frames(1);
    EXPECT_EQ(Running(first), std::vector<std::string>{"SW"});
    Frames(1);
    EXPECT_EQ(Running(first), std::vector<std::string>{"SW"});
    Frames(1);
    EXPECT_TRUE(Running(first).empty());

    // Selects the second swing's column: "_W" unmirrored now gives NW where the first effect had
    // SW.
    hero->GetComponent<PlayerInfo>()->mbSwingEnded = true;
    GameObject* second = HitEffect();
    Frames(1);
    EXPECT_EQ(Running(second), std::vector<std::string>{"NW"});

    // The clip is 1 s: the effect hides once 0.7 s have passed.
    Frames(38);
    // The first effect has run 3 + 1 + 38 = 42 frames, 0.7 s at 60 a second, and is still shown;
    // six more take it past the limit.
    EXPECT_TRUE(first->GetComponent<SpineAnimation>()->mbVisible);
    Frames(6);
    EXPECT_FALSE(first->GetComponent<SpineAnimation>()->mbVisible);
}

TEST_F(PlayerEffectsTest, TheHerosOwnFacingAnimationCarriesItsTimeToTheNewDirection)
{
    GameObject* runner = Load(Object(
        "Runner", "MainArea", {0, 0},
        nlohmann::json::array(
            {Skeleton("Spark"), {{"_type", "PlayerMovement"}}, {{"_type", "PlayerAnimationChange"}}})));
    // Half a second of running puts the track well away from zero, so a restarted clip could not
    // pass for a carried-over one.
    Frames(30);
    EXPECT_EQ(Track(runner).mAnimation->mName, "ZodorRun_W") << "facing east: the west art, mirrored";
    EXPECT_TRUE(runner->GetComponent<SpineAnimation>()->mbFlipX);
    const float before = Track(runner).mTrackTime;
    runner->GetComponent<PlayerMovement>()->mFacing = {0.0f, 1.0f};
    Frames(1);
    EXPECT_EQ(Track(runner).mAnimation->mName, "ZodorRun_N");
    EXPECT_FALSE(runner->GetComponent<SpineAnimation>()->mbFlipX);
    EXPECT_NEAR(Track(runner).mTrackTime, before + 2 * kFrame, 1e-4f) << "one frame carried over, one played";
}
} // namespace
