// Whole fights on the real frame (physics, collisions, state machines, logic, audio): the Galtzagorri
// wakes, chases, strikes and throws the hero back, reacts to a hammer blow, dies, wakes its group and
// turns the music.
#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "audio/SoundEmitter.h"
#include "common/FightWorld.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/Shadow.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "hudlogic/CompanionCharge.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using nlohmann::json;
using Paths = std::vector<std::string>;

// Gives the fights a repeatable start and a way to wait for a state, so a test can name the moment
// it needs instead of counting frames to it.
class GaltzagorriFight : public FightWorld
{
protected:
    void SetUp() override
    {
        FightWorld::SetUp();
        // Fixes the random sequence, on which exact frame counts and sound lists could otherwise
        // depend.
        srand(19);
        // The companion counts as joined although none is loaded; the kill test goes on to check
        // the charge.
        CompanionCharge.mbCompanionJoined = true;
    }
    // Runs until the state is reached; false if it is not within limit frames.
    bool RunUntil(const GameObject* imp, const std::string& state, int limit = 600)
    {
        // The state is checked before each frame, so one that is already current costs no time.
        // Reading it again after the loop lets a state reached in the very last frame count as
        // success.
        for (int i = 0; i < limit && CurrentState(imp) != state; ++i)
            Frames(1);
        return CurrentState(imp) == state;
    }
    static bool Contains(const Paths& paths, const std::string& path)
    {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
};

TEST_F(GaltzagorriFight, ItChasesTheHeroStrikesOnceAndThrowsHimBack)
{
    // Both stand on the same y, so the chase runs along x alone and one coordinate shows the whole
    // step.
    GameObject* hero = Load(HeroRecord({600, 0}));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    auto* health = hero->GetComponent<Health>();
    auto* movement = hero->GetComponent<PlayerMovement>();

    Frames(10);
    EXPECT_EQ(CurrentState(imp), "GaltzagorriRunState");
    EXPECT_EQ(CountNamed("galtzatrigger"), 1u) << "waking, it raised the alarm";
    // Seven units an update, straight at him.
    const float before = imp->mPosition.x;
    Frames(1);
    EXPECT_FLOAT_EQ(imp->mPosition.x - before, 7.0f);
    EXPECT_FLOAT_EQ(imp->mPosition.y, 0.0f);

    // The gap has to shrink from about 600 to under 150 units, which takes roughly 65 frames at 7
    // a frame, far below the default limit.
    ASSERT_TRUE(RunUntil(imp, "GaltzagorriAttackState"));
    EXPECT_LT(hero->mPosition.x - imp->mPosition.x, 150.0f);
    Played();
    // Zero means not struck yet. The loop stops at the first loss of health, so the value is the
    // frame of the blow, counted from the entry into the attack.
    int struckAfter = 0;
    for (int i = 1; i <= 30 && struckAfter == 0; ++i)
    {
        Frames(1);
        if (health->mHitPoints < 100.0f)
            struckAfter = i;
    }
    // Entered, then 0.2 s: the update after the timer passed it.
    EXPECT_EQ(struckAfter, 13);
    EXPECT_FLOAT_EQ(health->mHitPoints, 95.0f);
    EXPECT_EQ(movement->mKnockback, Vec2(1, 0)) << "from the Galtzagorri towards the hero";
    // The cry plays as it starts and once more at the hero's cry logic's request.
    EXPECT_EQ(Played(), (Paths{CueSound("SFXEmitterPlayeHurt"), CueSound("SFXEmitterPlayeHurt")}));
    // Waiting for the attack to finish is what makes the next check meaningful: health is still
    // 95, not 90.
    ASSERT_TRUE(RunUntil(imp, "GaltzagorriRunState", 30));
    EXPECT_FLOAT_EQ(health->mHitPoints, 95.0f) << "one blow per attack";
    EXPECT_TRUE(Asserts().empty()) << Asserts().front();
}

TEST_F(GaltzagorriFight, AHammerHitHurtsFlashesThrowsBackAndTheChaseGoesOn)
{
    Load(HeroRecord({600, 0}));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    auto* life = imp->GetComponent<Health>();
    auto* body = imp->GetComponent<RigidBody>();
    auto* skeleton = imp->GetComponent<SpineAnimation>();
    Frames(5);
    ASSERT_EQ(CurrentState(imp), "GaltzagorriRunState");
    Played();

    // The hit is registered directly, without a hammer swing, which leaves the reaction as the
    // only thing under test.
    ASSERT_TRUE(EnemyLogic::RegisterHit(imp, HitKind::HammerHit));
    // Taken before the throw begins, as the reference for the distance bounds further down.
    const float x = imp->mPosition.x;
    Frames(2);
    EXPECT_EQ(CurrentState(imp), "Galtzagorri_HammerHit");
    // One blow takes 10 of its 20 hit points.
    EXPECT_FLOAT_EQ(life->mHitPoints, 10.0f);
    EXPECT_EQ(Played(), Paths{CueSound("SFXEmitterGaltzaDam")});
    EXPECT_EQ(skeleton->mModColor, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(skeleton->mRelSpeed, 0.5f);
    EXPECT_LT(body->mVelocity.x, 0.0f) << "away from the hero";
    // The reaction uses the hit up; one left standing would be handled again in a later update.
    EXPECT_EQ(imp->GetComponent<EnemyLogic>()->mLastHit, HitKind::None);

    // A hit during the reaction is discarded.
    EnemyLogic::RegisterHit(imp, HitKind::HammerHit);
    ASSERT_TRUE(RunUntil(imp, "GaltzagorriRunState", 30));
    EXPECT_FLOAT_EQ(life->mHitPoints, 10.0f);
    EXPECT_EQ(body->mVelocity, Vec2());
    EXPECT_FLOAT_EQ(skeleton->mRelSpeed, 1.0f);
    EXPECT_EQ(skeleton->mModColor, (Color{1, 1, 1, 1})) << "the flash is over";
    // Thrown back a long way by a damped 5000 units a second (no further than its geometric sum).
    EXPECT_LT(imp->mPosition.x, x - 300.0f);
    // At 5000 units a second the first frame alone covers about 83 units, so an undamped body
    // would pass 420 within about six frames.
    EXPECT_GT(imp->mPosition.x, x - 420.0f);
    // A few more frames show that the discarded hit was not merely postponed.
    Frames(3);
    EXPECT_EQ(CurrentState(imp), "GaltzagorriRunState");
}

TEST_F(GaltzagorriFight, ASecondHitKillsItOnceForOneKillAndOneCharge)
{
    GameObject* hero = Load(HeroRecord({600, 0}));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    // The handle turns false once the object is gone, so the loop below can watch for that without
    // touching the raw pointer.
    const ObjectHandle handle = imp->GetHandle();
    Frames(5);
    EnemyLogic::RegisterHit(imp, HitKind::HammerHit);
    Frames(2);
    // The second hit has to wait for the run state, because one that arrives during the reaction
    // is discarded.
    ASSERT_TRUE(RunUntil(imp, "GaltzagorriRunState", 60));
    ASSERT_FLOAT_EQ(imp->GetComponent<Health>()->mHitPoints, 10.0f);
    Played();
    EnemyLogic::RegisterHit(imp, HitKind::HammerHit);

    ASSERT_TRUE(RunUntil(imp, "GaltzagorriDeathState", 5));
    EXPECT_EQ(Played(), Paths{CueSound("SFXEmitterGaltzaDie")}) << "no hurt cry for the fatal blow";
    // The kill counts as soon as the death state begins, while the charge is still 0 and comes
    // only at the end of it.
    EXPECT_EQ(hero->GetComponent<PlayerInfo>()->mEnemyKills, 1);
    EXPECT_FLOAT_EQ(CompanionCharge.mCharge, 0.0f);

    int frames = 0;
    while (handle && frames < 120)
    {
        Frames(1);
        ++frames;
    }
    // 0.1 s before the end of its 1 s death animation.
    EXPECT_EQ(frames, 55);
    EXPECT_FLOAT_EQ(CompanionCharge.mCharge, 1.0f);
    Frames(5);
    EXPECT_EQ(Find("imp"), nullptr);
    EXPECT_FLOAT_EQ(CompanionCharge.mCharge, 1.0f) << "one charge however long it lingers";
    EXPECT_EQ(hero->GetComponent<PlayerInfo>()->mEnemyKills, 1);
    EXPECT_TRUE(Asserts().empty()) << Asserts().front();
}

TEST_F(GaltzagorriFight, TheFirstToWakeAlertsItsGroupAndNoFarther)
{
    // The hero is 1000 units from the first, 1400 from the second and 2200 from the third, so only
    // the first wakes by itself. The second stands 400 from the first and the third 800 beyond the
    // second.
    Load(HeroRecord({1000, 0}));
    GameObject* first = Load(GaltzagorriRecord("first", {0, 0}));
    GameObject* second = Load(GaltzagorriRecord("second", {-400, 0}));
    GameObject* far = Load(GaltzagorriRecord("far", {-1200, 0}));
    // A switch asked for in an update takes effect at the next frame.
    Frames(2);
    EXPECT_EQ(CurrentState(first), "GaltzagorriRunState");
    EXPECT_EQ(CurrentState(second), "GaltzagorriIddleState") << "1400 from the hero";
    Frames(2);
    EXPECT_EQ(CurrentState(second), "GaltzagorriRunState") << "woken by the first one's alarm";
    EXPECT_TRUE(second->GetComponent<EnemyLogic>()->mbAlerted);
    // Long enough for later alarms to have reached the third one if their range allowed it.
    Frames(30);
    EXPECT_EQ(CurrentState(far), "GaltzagorriIddleState") << "beyond the alarms' reach";
}

TEST_F(GaltzagorriFight, ABuffedOneIsTripledHarderAndSlower)
{
    GameObject* hero = Load(HeroRecord({1000, 0}));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    Frames(2);
    auto* life = imp->GetComponent<Health>();
    // Below its full 20, to tell an added bonus from a refill: the buff adds 30, which gives 42
    // and not the new maximum of 50.
    life->mHitPoints = 12.0f;
    imp->GetComponent<EnemyLogic>()->mbBuffed = true;
    // Read before the next frame, in which the buff triples the collider; afterwards there would
    // be no original size to compare with.
    const Vec2 size = imp->GetComponent<BoxCollider>()->mCollSize;
    Frames(1);
    EXPECT_FLOAT_EQ(life->mHitPoints, 42.0f);
    EXPECT_FLOAT_EQ(life->mMaxHitPoints, 50.0f);
    EXPECT_EQ(imp->mScale, Vec2(600, 600));
    EXPECT_EQ(imp->GetComponent<BoxCollider>()->mCollSize, size * 3.0f);
    EXPECT_FALSE(imp->GetComponent<ParticleSystem>()->mbPause) << "its buff shows";
    const float x = imp->mPosition.x;
    Frames(1);
    // Three quarters of the normal 7 units.
    EXPECT_FLOAT_EQ(imp->mPosition.x - x, 5.25f);

    ASSERT_TRUE(RunUntil(imp, "GaltzagorriAttackState"));
    const Vec2 centre = imp->GetComponent<BoxCollider>()->GetCentre();
    EXPECT_GT((centre - hero->mPosition).Length(), 150.0f) << "it strikes from 300";
    // Enough for the strike, which comes about 0.2 s into the attack. It costs 15, three times the
    // usual 5.
    Frames(15);
    EXPECT_FLOAT_EQ(hero->GetComponent<Health>()->mHitPoints, 85.0f);
}

TEST_F(GaltzagorriFight, CaughtInTheSpinItCirclesTheHeroTakingGrowingDamageAndIsFlungAway)
{
    // The hit box is centred on the hero, so half its size, 300 by 150, gives the semi-axes of the
    // circling path.
    GameObject* hero = Load(HeroRecord({300, 0}));
    Load(Object("tornado", "MainArea", {300, 0},
                json::array({{{"_type", "BoxCollider"},
                              {"mCollSize", {{"x", 600}, {"y", 300}}},
                              {"mOffset", {{"x", 0}, {"y", 0}}},
                              {"ghost", true},
                              {"mCollisionShape", 3}}})));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    hero->GetComponent<PlayerInfo>()->mbSpinActive = true;
    Frames(3);
    auto* life = imp->GetComponent<Health>();
    // Saved before the spin lifts the Galtzagorri, to check afterwards that the shadow returns to
    // exactly this offset.
    const float shadowOffset = imp->GetComponent<Shadow>()->mOffset.y;
    EnemyLogic::RegisterHit(imp, HitKind::HammerSpin);
    Frames(2);
    ASSERT_EQ(CurrentState(imp), "Galtzagorri_HammerSpin");
    // Together with the update that entered the state this makes 100 growing steps: 0.001 x (100 x
    // 101 / 2) = 5.05.
    Frames(99);
    // 0.001 + 0.002 + ... + 0.1
    EXPECT_NEAR(life->mHitPoints, 20.0f - 5.05f, 1e-3f);
    EXPECT_NE(imp->mRotation, 0.0f);
    // On the ellipse of the hit box (semi-axes 300 and 150) around the hero, lifted and bobbing above it.
    const Vec2 offset = imp->mPosition - hero->mPosition;
    EXPECT_LE(std::abs(offset.x), 300.0f + 1e-3f);
    // The lowest point of the ellipse, -150, raised by a lift of 100.
    EXPECT_GT(offset.y, -150.0f + 100.0f);

    // Clearing the hero's flag is what releases it. It leaves through the same reaction as a
    // hammer blow, and its rotation, shadow and collider must be back to normal.
    hero->GetComponent<PlayerInfo>()->mbSpinActive = false;
    Frames(2);
    EXPECT_EQ(CurrentState(imp), "Galtzagorri_HammerHit");
    EXPECT_EQ(imp->mRotation, 0.0f);
    EXPECT_FLOAT_EQ(imp->GetComponent<Shadow>()->mOffset.y, shadowOffset);
    const Vec2 toHero = imp->GetComponent<GaltzagorriLogic>()->mToPlayer;
    // A negative dot product means the velocity points against the direction to the hero,
    // whichever side of the ellipse it was released from.
    EXPECT_LT(imp->GetComponent<RigidBody>()->mVelocity.Dot(toHero), 0.0f) << "flung away from the hero";
    EXPECT_FALSE(imp->GetComponent<BoxCollider>()->ghost);
}

TEST_F(GaltzagorriFight, TheChaseTurnsTheForestMusicIntoTheFightAndItComesBackAfterTheLastOneFalls)
{
    GameObject* hero = Load(HeroWithMusic({600, 0}));
    auto* music = hero->GetComponent<BackgroundMusicLogic>();
    music->SetMusic(BackgroundMusicLogic::kGaltzagorriCalm);
    // Lets the fade into the calm track finish first, so the volumes checked later belong to the
    // change of music under test.
    Frames(130);
    ASSERT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriCalm);
    Played();

    GameObject* imp = Load(GaltzagorriRecord("imp", {-400, 0}));
    Frames(2);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriFight);
    EXPECT_EQ(Played(), Paths{BackgroundMusicLogic::kGaltzagorriFight}) << "cut in at once";
    // Two emitters take turns, so 1 minus the current index is the other one. Volumes of exactly 1
    // and 0 after two frames show a cut rather than a fade.
    EXPECT_FLOAT_EQ(music->GetEmitter(music->mCurrentEmitter)->volume, 1.0f);
    EXPECT_FLOAT_EQ(music->GetEmitter(1 - music->mCurrentEmitter)->volume, 0.0f);

    // However long the fight lasts, the running Galtzagorri holds the fight music.
    Frames(400);
    // 400 frames are longer than the 5 s hold, so the running Galtzagorri must keep renewing it.
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriFight);
    RemoveObject(imp);
    Played();
    // One frame short of 5 s, counted from the removal; the two frames after it cross the limit.
    Frames(5 * 60 - 1);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriFight);
    Frames(2);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriCalm) << "5 s after the last";
    EXPECT_EQ(Played(), Paths{BackgroundMusicLogic::kGaltzagorriCalm});
    Frames(125);
    EXPECT_FALSE(music->mbCrossfading);
    EXPECT_FLOAT_EQ(music->GetEmitter(music->mCurrentEmitter)->volume, music->mFadeIn);
    // An emitter without a slot has let go of its sound, which goes further than being faded to
    // silence.
    EXPECT_EQ(music->GetEmitter(1 - music->mCurrentEmitter)->GetSlot(), nullptr) << "the fight track stopped";
}
} // namespace
