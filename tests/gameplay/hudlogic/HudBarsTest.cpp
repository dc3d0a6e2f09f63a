/*
 * Checks the bars and the portrait of the HUD against the values they show: the hero's hit points
 * and the companion's charge. The bars read these once a frame, so a test sets a value, runs a
 * frame and then looks at scale and position, while the notify calls switch the particle emitters
 * at once. Flash timers and charge live in the globals HudFlash and CompanionCharge, which the
 * tests read and write directly.
 */
#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/CompanionCharge.h"
#include "hudlogic/HudFlash.h"
#include "logiccomponents/Health.h"

#include <algorithm>
#include <cmath>

namespace
{
class HudBarsTest : public GameWorld
{
protected:
    // Looks the hero up on each call and dereferences unchecked, so a hero has to be loaded first.
    Health& HeroHealth() { return *Find("player")->GetComponent<Health>(); }

    // The two particle records end up as a chain: the component found on the bar is the loss
    // emitter, and its NextPartSystem is the gain.
    GameObject* Bar(const char* name, const char* type, Vec2 at, Vec2 size)
    {
        nlohmann::json record =
            Object(name, "HUD", at,
                   nlohmann::json::array({SpriteRecord(), Particles({"loss", "gain"}), {{"_type", type}}}));
        record["mScale"] = {{"x", size.x}, {"y", size.y}};
        return Load(record);
    }

    // Searches for a part of the text, so the wording around the expression does not matter.
    bool HasAssert(const std::string& expression) const
    {
        return std::any_of(Asserts().begin(), Asserts().end(),
                           [&](const std::string& text)
                           { return text.find(expression) != std::string::npos; });
    }
};

TEST_F(HudBarsTest, TheHealthBarShrinksTowardItsLeftEdge)
{
    Load(HeroRecord());
    // Centred at -500 and 400 wide, the full bar has its left edge at -700, the value that must
    // hold at every width.
    GameObject* bar = Bar("HealthBar", "HealthBar", {-500, 480}, {400, 20});
    struct Case
    {
        float mHealth;
        float mMaximum;
        float mWidth;
    };
    // 75 of 100 gives a width of 300, and the centre moves to -550 to keep the edge. Health below
    // 0 and a maximum of 0 both give an empty bar, not a negative or undefined width.
    for (const Case& c : {Case{75, 100, 300}, Case{100, 100, 400}, Case{-5, 100, 0}, Case{50, 0, 0}})
    {
        HeroHealth().mHitPoints = c.mHealth;
        HeroHealth().mMaxHitPoints = c.mMaximum;
        Frames(1);
        EXPECT_FLOAT_EQ(bar->mScale.x, c.mWidth) << c.mHealth << " of " << c.mMaximum;
        EXPECT_FLOAT_EQ(bar->mPosition.x - bar->mScale.x / 2.0f, -700.0f)
            << c.mHealth << " of " << c.mMaximum;
        // Both emitters ride on the bar's right end.
        const ParticleSystem* loss = bar->GetComponent<ParticleSystem>();
        EXPECT_FLOAT_EQ(loss->CenterOffset.x, c.mWidth / 2.0f - 2.0f);
        EXPECT_FLOAT_EQ(loss->NextPartSystem->CenterOffset.x, c.mWidth / 2.0f + 2.0f);
    }
}

TEST_F(HudBarsTest, AHitFlashesTheLossEmitterForAFifthOfASecondAndAHealTheGain)
{
    Load(HeroRecord());
    GameObject* bar = Bar("HealthBar", "HealthBar", {-500, 480}, {400, 20});
    ParticleSystem* loss = bar->GetComponent<ParticleSystem>();
    ParticleSystem* gain = loss->NextPartSystem;
    Frames(1);

    // The emitters are checked with no frame in between, so the damage itself has to start the
    // flash.
    HeroHealth().TakeDamage(10.0f);
    EXPECT_FALSE(loss->mbPause);
    EXPECT_TRUE(gain->mbPause);
    Frames(11);
    EXPECT_FALSE(loss->mbPause) << "11 frames are less than 0.2 s";
    // 13 frames make about 0.217 s, just past the end of the flash.
    Frames(2);
    EXPECT_TRUE(loss->mbPause);
    EXPECT_FALSE(HudFlash.mHealth.mbRunning);

    NotifyPlayerHealthChanged(0.5f);
    EXPECT_TRUE(loss->mbPause);
    EXPECT_FALSE(gain->mbPause);
    // A change during a flash starts the 0.2 s again.
    Frames(8);
    // By the next check 16 frames, or 0.27 s, have passed since the first change, so the emitter
    // can be running only because the time was restarted. Six frames later it is 14 since the
    // second change, and the flash is over.
    NotifyPlayerHealthChanged(0.5f);
    Frames(8);
    EXPECT_FALSE(gain->mbPause);
    Frames(6);
    EXPECT_TRUE(gain->mbPause);
}

TEST_F(HudBarsTest, TheCompanionBarFillsFromItsLeftEdgeOnceTheCompanionHasJoined)
{
    Load(HeroRecord());
    GameObject* effect = Load(Object("HUDbars", "HUD", {0, 0}, nlohmann::json::array({Particles({"glow"})})));
    ParticleSystem* glow = effect->GetComponent<ParticleSystem>();
    // The emitter is switched on and the charge set to 3 beforehand, so that the bar's start has
    // something to reset.
    glow->mbPause = false;
    CompanionCharge.mCharge = 3.0f;
    GameObject* bar = Bar("CompanionBar", "CompanionBar", {-600, 440}, {200, 20});
    Frames(1);
    EXPECT_EQ(CompanionCharge.mCharge, 0.0f) << "the bar starts empty";
    EXPECT_TRUE(glow->mbPause);

    for (int i = 0; i < 10; ++i)
        NotifyCompanionChargeChanged(1.0f);
    EXPECT_EQ(CompanionCharge.mCharge, 0.0f) << "nothing before the companion has joined";

    CompanionCharge.mbCompanionJoined = true;
    for (int i = 0; i < 5; ++i)
        NotifyCompanionChargeChanged(1.0f);
    Frames(1);
    // A charge of 5 out of 10 fills half of the 200.
    EXPECT_FLOAT_EQ(bar->mScale.x, 100.0f);
    EXPECT_FLOAT_EQ(bar->mPosition.x - bar->mScale.x / 2.0f, -700.0f);
    EXPECT_FALSE(bar->GetComponent<ParticleSystem>()->NextPartSystem->mbPause) << "a gain flashes";
    EXPECT_FALSE(CompanionCharge.mbChargeFull);

    // 5 + 6 would be 11; the charge stops at 10, which also sets the full flag and starts the
    // glow.
    for (int i = 0; i < 6; ++i)
        NotifyCompanionChargeChanged(1.0f);
    Frames(1);
    EXPECT_EQ(CompanionCharge.mCharge, 10.0f);
    EXPECT_TRUE(CompanionCharge.mbChargeFull);
    EXPECT_FALSE(glow->mbPause);
    EXPECT_FLOAT_EQ(bar->mScale.x, 200.0f);

    // Written straight into the global, past the notify call, so the bar itself has to cope with a
    // value below 0. At width 0 its centre lies on the left edge.
    CompanionCharge.mCharge = -2.0f;
    Frames(1);
    EXPECT_EQ(bar->mScale.x, 0.0f);
    EXPECT_FLOAT_EQ(bar->mPosition.x, -700.0f);
    EXPECT_TRUE(glow->mbPause);
}

TEST_F(HudBarsTest, ThePortraitFollowsTheHealth)
{
    Load(HeroRecord());
    GameObject* face = Load(Object("Face", "HUD", {-860, 440},
                                   nlohmann::json::array({SpriteRecord(), {{"_type", "FaceSprite"}}})));
    const std::string prefix = "..//Resources//Textures//HUD/BAR_Face_";
    struct Case
    {
        float mHealth;
        const char* mFace;
    };
    // The order matters, as all the cases share one face: 130 expects the 5 left by the cases
    // before it, and 31 then shows that it recovers. A boundary belongs to the lower picture: 80.5
    // still shows 100, while 80 shows 80, and 50, 30 and 15 fall the same way.
    for (const Case& c : {Case{100, "100"}, Case{80.5f, "100"}, Case{80, "80"}, Case{78, "80"},
                          Case{51, "80"}, Case{50, "50"}, Case{30, "25"}, Case{16, "25"}, Case{15, "5"},
                          Case{0, "5"}, Case{-1, "5"}, Case{130, "5"}, Case{31, "50"}})
    {
        HeroHealth().mHitPoints = c.mHealth;
        Frames(1);
        // Outside 0..100 the picture stays what it was.
        EXPECT_EQ(face->GetComponent<Sprite>()->GetTextureName(), prefix + c.mFace + ".png") << c.mHealth;
    }
}

TEST_F(HudBarsTest, MissingNeighboursAreReportedAndTheBarsCarryOn)
{
    // No hero is loaded and this face has no sprite, so each component meets a missing partner as
    // it starts.
    Load(Object("Face", "HUD", {0, 0}, nlohmann::json::array({{{"_type", "FaceSprite"}}})));
    Bar("HealthBar", "HealthBar", {0, 0}, {400, 20});
    Bar("CompanionBar", "CompanionBar", {0, 0}, {200, 20});
    for (const char* expression :
         {"mSprite != nullptr", "player != nullptr", "player_health != nullptr", "PlayerHealth() != nullptr",
          "mFullEffect.Get<ParticleSystem>() != nullptr"})
        EXPECT_TRUE(HasAssert(expression)) << expression;
    CompanionCharge.mbCompanionJoined = true;
    // 20 goes past the full charge with no glow emitter there to switch on, and the value must
    // still stop at 10.
    NotifyCompanionChargeChanged(20.0f);
    NotifyPlayerHealthChanged(-3.0f);
    // A third of a second, long enough for the flashes just started to run out as well.
    Frames(20);
    EXPECT_EQ(CompanionCharge.mCharge, 10.0f);
}
} // namespace
