/*
 * Exercises Health on objects tagged as hero, enemy or breakable and checks which blows change the
 * hit points, raise the damaged flag and reach the HUD. HUD reports are seen through two linked
 * particle emitters registered as the health bar: the one a report unpauses tells a loss from a
 * gain. The emitters, the flash record and the time step outlive a single blow, so the tests put
 * them back to a known state by hand.
 */
#include "logiccomponents/Health.h"

#include "GameObject.h"
#include "TimeManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "hudlogic/HudFlash.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kPlayer = 1;
constexpr int kEnemy = 0;
constexpr int kBreakable = 6;

// A hero, an enemy or a breakable with Health, and the health bar's two emitters registered for the
// flash, so a report to the HUD shows as the emitter that runs.
class HealthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLoss = new ParticleSystem();
        mGain = new ParticleSystem();
        mLoss->NextPartSystem = mGain;
        mGain->mPrevPartSystem = mLoss;
        // Both emitters start paused, so one found running can only have been started by a report.
        mLoss->mbPause = mGain->mbPause = true;
        mBar.AttachComponent(mLoss);
        HudFlash.mHealth.mBar = mBar.GetHandle();
    }
    // The flash record is a global holding a handle to this fixture's bar, so it is replaced by a
    // fresh one before the next test.
    void TearDown() override { HudFlash = HudFlashRecord(); }

    // Hit points are written after Initialize, which would otherwise settle them itself. The hero
    // keeps the maximum Initialize gave him; for other tags the maximum follows hitPoints.
    Health& Make(int tag, float hitPoints)
    {
        mObject.Tag = tag;
        mHealth = new Health();
        mObject.AttachComponent(mHealth);
        mHealth->Initialize();
        if (tag != kPlayer)
            mHealth->mHitPoints = mHealth->mMaxHitPoints = hitPoints;
        else
            mHealth->mHitPoints = hitPoints;
        return *mHealth;
    }

    GameObject mObject;
    Health* mHealth = nullptr;
    // The health bar; the gain emitter belongs to the loss emitter's chain.
    GameObject mBar;
    ParticleSystem* mLoss = nullptr;
    ParticleSystem* mGain = nullptr;
};

TEST_F(HealthTest, TheHeroStartsAtAHundredAndOthersKeepWhatTheyHave)
{
    EXPECT_EQ(Make(kPlayer, 100.0f).mMaxHitPoints, 100.0f);
    GameObject enemy;
    enemy.Tag = kEnemy;
    auto* health = new Health();
    enemy.AttachComponent(health);
    // Set before Initialize, unlike in Make, because Initialize takes a non-hero's maximum from
    // its current hit points: 20 gives 20.
    health->mHitPoints = 20.0f;
    health->Initialize();
    EXPECT_EQ(health->mHitPoints, 20.0f);
    EXPECT_EQ(health->mMaxHitPoints, 20.0f);
}

TEST_F(HealthTest, WhichBlowsCount)
{
    enum class Hud
    {
        None,
        Loss,
        Gain
    };
    struct Case
    {
        const char* mWhat;
        int mTag;
        bool mbInvulnerable;
        bool mbImmune;
        float mHitPoints;
        // Subtracted from the hit points, so a negative value heals: 100 with -20 ends at 120.
        float mDamage;
        float mAfter;
        bool mbDamaged;
        Hud mHud;
    };
    // Invulnerability shields only the hero and immunity only the enemy; the breakable heeds
    // neither. Zero hit points already count as dead, and a last blow is not clamped: 5 minus 30
    // leaves -25.
    const Case cases[] = {
        {"hero hit", kPlayer, false, false, 100, 10, 90, true, Hud::Loss},
        {"hero invulnerable", kPlayer, true, false, 100, 10, 100, false, Hud::None},
        {"hero is never immune", kPlayer, false, true, 100, 10, 90, true, Hud::Loss},
        {"enemy immune", kEnemy, false, true, 100, 10, 100, false, Hud::None},
        {"enemy is never invulnerable", kEnemy, true, false, 100, 10, 90, true, Hud::None},
        {"enemy below zero", kEnemy, false, false, 5, 30, -25, true, Hud::None},
        {"already dead", kEnemy, false, false, -25, 30, -25, false, Hud::None},
        {"hero at zero", kPlayer, false, false, 0, 10, 0, false, Hud::None},
        {"breakable with both flags", kBreakable, true, true, 3, 1, 2, true, Hud::None},
        {"heal above the maximum", kPlayer, false, false, 100, -20, 120, true, Hud::Gain},
        {"no damage reads as a gain", kPlayer, false, false, 100, 0, 100, true, Hud::Gain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        GameObject object;
        object.Tag = c.mTag;
        auto* health = new Health();
        object.AttachComponent(health);
        health->Initialize();
        health->mHitPoints = c.mHitPoints;
        health->mbInvulnerable = c.mbInvulnerable;
        health->mbImmune = c.mbImmune;
        // The rows share the fixture's emitters and flash record, so a report from the row before
        // would otherwise be read as this one's.
        mLoss->mbPause = mGain->mbPause = true;
        HudFlash.mHealth.mbRunning = false;

        health->TakeDamage(c.mDamage);
        EXPECT_EQ(health->mHitPoints, c.mAfter);
        EXPECT_EQ(health->mbDamaged, c.mbDamaged);
        EXPECT_EQ(HudFlash.mHealth.mbRunning, c.mHud != Hud::None);
        EXPECT_EQ(!mLoss->mbPause, c.mHud == Hud::Loss);
        EXPECT_EQ(!mGain->mbPause, c.mHud == Hud::Gain);
    }
}

TEST_F(HealthTest, TheDamagedFlagFallsSixSecondsAfterTheBlowUnlessRestarted)
{
    Health& health = Make(kPlayer, 100.0f);
    (*TimeManager::GetInstance())->mDeltaTime = 0.5;
    health.TakeDamage(10.0f);
    // Twelve steps of 0.5 s add up to exactly 6.0, and the flag falls only once the clock is past
    // that, at 6.5.
    for (int i = 0; i < 12; ++i)
        health.Update();
    EXPECT_TRUE(health.mbDamaged) << "exactly 6 s is not over yet";
    health.Update();
    EXPECT_FALSE(health.mbDamaged);
    EXPECT_EQ(health.mDamagedTimer, 0.0);

    health.TakeDamage(10.0f);
    for (int i = 0; i < 10; ++i)
        health.Update();
    // A second blow inside the window runs on the old clock...
    health.TakeDamage(10.0f);
    // The clock stood at 5 s when the second blow came, so three steps take it to 6.5 and the flag
    // falls.
    health.Update();
    health.Update();
    health.Update();
    EXPECT_FALSE(health.mbDamaged);
    // ...unless the restart is asked for.
    health.TakeDamage(10.0f);
    for (int i = 0; i < 10; ++i)
        health.Update();
    health.mbRestartDamagedTimer = true;
    // After 5 s the restart sets the clock back, so twelve more steps reach just 6 s; on the old
    // clock they would have reached 11.
    for (int i = 0; i < 12; ++i)
        health.Update();
    EXPECT_TRUE(health.mbDamaged);
    (*TimeManager::GetInstance())->mDeltaTime = 0.0;
}
} // namespace
