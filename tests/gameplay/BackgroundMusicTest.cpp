// The hero's music on its two emitters: calm tracks cross-fade, fight tracks cut in and return five seconds
// after the last enemy activity, the final boss's track stays, the death track fades in, everything can
// fade out, an area border asks for its track, and the pair goes with the component.
#include "BackgroundMusicLogic.h"
#include "ChangeBackMusicLogic.h"
#include "GameClass.h"
#include "GameObject.h"
#include "audio/ChannelSlot.h"
#include "audio/SoundEmitter.h"
#include "common/FightWorld.h"
#include "common/RecordingSoundSystem.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using nlohmann::json;
using Paths = std::vector<std::string>;
using Music = BackgroundMusicLogic;

// Fixture around one hero who carries the music component. It keeps raw pointers into the loaded
// world, so they hold only while that hero lives, and it reads the emitters through the component
// instead of storing them, because the current one and the other change places with each new
// track.
class BackgroundMusicTest : public FightWorld
{
protected:
    void SetUp() override
    {
        FightWorld::SetUp();
        mHero = Load(HeroWithMusic());
        mMusic = mHero->GetComponent<BackgroundMusicLogic>();
        ASSERT_NE(mMusic, nullptr);
        // Played() hands over the paths recorded since its last call and empties the list, so this
        // call drops whatever loading the hero started. The tests use it the same way after a
        // setup phase they don't want to compare.
        Played();
    }
    // mCurrentEmitter is 0 or 1, so 1 minus it is the index of the other emitter.
    SoundEmitter* Current() const { return mMusic->GetEmitter(mMusic->mCurrentEmitter); }
    SoundEmitter* Other() const { return mMusic->GetEmitter(1 - mMusic->mCurrentEmitter); }
    int PlayingChannels() const
    {
        // Counts in the sound system and not through the emitters, so a channel that still plays
        // after its emitter has let go of it is counted too.
        int playing = 0;
        for (const auto& channel : mSounds->mChannels)
            playing += channel.mbPlaying ? 1 : 0;
        return playing;
    }

    GameObject* mHero = nullptr;
    BackgroundMusicLogic* mMusic = nullptr;
};

TEST_F(BackgroundMusicTest, ACalmTrackFadesInOver125FramesAndTheOtherEmitterStops)
{
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(Other(), nullptr);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), "None") << "silent at the start";
    EXPECT_EQ(PlayingChannels(), 0) << "the emitters took no channel while they wait";

    // The fade adds 1/125 = 0.008 a frame. No frame has run yet, so the volume is still 0, and
    // SetVolume being the last recorded call shows that the new track is set to silence after it
    // starts.
    mMusic->SetMusic(Music::kVillage);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kVillage);
    EXPECT_EQ(Played(), Paths{Music::kVillage});
    EXPECT_EQ(mSounds->mCalls.back().mFunction, "SetVolume");
    EXPECT_EQ(mSounds->mChannels.at(Current()->GetSlot()->mChannel.mIndex).mLoopCount, -1) << "it loops";
    EXPECT_FLOAT_EQ(Current()->volume, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Current()->volume, 0.008f);
    // 1 + 123 frames bring the volume to 0.992, one step short, so the fade must still be on; the
    // next frame completes it.
    Frames(123);
    EXPECT_TRUE(mMusic->mbCrossfading);
    Frames(1);
    EXPECT_FALSE(mMusic->mbCrossfading) << "125 frames from 0";
    EXPECT_FLOAT_EQ(Other()->volume, 0.0f);
    // Reaching volume 0 is not enough: the faded emitter must also give its slot back, which
    // leaves one channel playing.
    EXPECT_EQ(Other()->GetSlot(), nullptr);
    EXPECT_EQ(PlayingChannels(), 1);

    // The emitters follow the hero.
    mHero->mPosition = Vec2(-3000, 200);
    Frames(1);
    EXPECT_EQ(Current()->GetOwner()->mPosition, mHero->mPosition);
    EXPECT_EQ(Other()->GetOwner()->mPosition, mHero->mPosition);
}

TEST_F(BackgroundMusicTest, ASecondCalmRequestWithinTheFadeReversesItAndIsNotPlayed)
{
    mMusic->SetMusic(Music::kVillage);
    Frames(130);
    Played();
    mMusic->SetMusic(Music::kGaltzagorriCalm);
    // 50 frames at 0.008 bring the new track to 0.4 and leave the village at 0.6. The next request
    // swaps the roles of the emitters without touching the volumes, so Other() then reads 0.4 and
    // Current() 0.6.
    Frames(50);
    const float forestVolume = Current()->volume;
    mMusic->SetMusic(Music::kLamiaCalm);
    EXPECT_EQ(Played(), Paths{Music::kGaltzagorriCalm}) << "the lake's track is never loaded";
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kVillage) << "the village fades back in";
    EXPECT_FLOAT_EQ(Other()->volume, forestVolume);
    EXPECT_NEAR(Current()->volume, 1.0f - forestVolume, 1e-5f);
    // The village needs only 50 more frames from 0.6 to full volume; 130 would cover even a whole
    // fade.
    Frames(130);
    EXPECT_FALSE(mMusic->mbCrossfading);
    EXPECT_EQ(PlayingChannels(), 1);
}

TEST_F(BackgroundMusicTest, AFightCutsInAndTheQueuedCalmTrackReturnsFiveSecondsAfterTheLastActivity)
{
    mMusic->SetMusic(Music::kVillage);
    Frames(130);
    Played();
    mMusic->SetMusic(Music::kGaltzagorriFight);
    EXPECT_EQ(Played(), Paths{Music::kGaltzagorriFight});
    // No frame has run since the request, so these volumes prove a hard cut and not a fast fade.
    EXPECT_FLOAT_EQ(Current()->volume, 1.0f);
    EXPECT_FLOAT_EQ(Other()->volume, 0.0f);
    EXPECT_EQ(PlayingChannels(), 1) << "the village track stopped";
    EXPECT_TRUE(mMusic->mbGaltzagorriFight);

    mMusic->SetMusic(Music::kGaltzagorriCalm);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kGaltzagorriFight) << "queued, not played";
    EXPECT_TRUE(Played().empty());
    // Enemy activity holds the timer at 0.
    for (int i = 0; i < 200; ++i)
    {
        // Stands in for the enemies, which would reset the timer. The 200 held frames and the 299
        // below add up to more than five seconds, so the fight track would end too early if the
        // reset did not count.
        mMusic->mTimer = 0.0f;
        Frames(1);
    }
    mMusic->mTimer = 0.0f;
    // 299 frames of 1/60 s are 4.98 s, just under the limit. The two frames after that cross it
    // and leave one frame for rounding.
    Frames(5 * 60 - 1);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kGaltzagorriFight);
    Frames(2);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kGaltzagorriCalm);
    EXPECT_EQ(Played(), Paths{Music::kGaltzagorriCalm});
    EXPECT_FALSE(mMusic->mbGaltzagorriFight);
    EXPECT_TRUE(mMusic->mbCrossfading);
    // The fade began within the last two frames, so 126 more are enough for its 125 steps.
    Frames(126);
    EXPECT_EQ(PlayingChannels(), 1) << "the fight track stopped after the fade";

    // Without a queued track the one from before the fight returns.
    mMusic->SetMusic(Music::kLamiaFight);
    EXPECT_TRUE(mMusic->mbLamiaFight);
    // 302 frames pass the five seconds with nothing queued, so the component must have remembered
    // the calm track that the fight replaced.
    Frames(5 * 60 + 2);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kGaltzagorriCalm);
}

TEST_F(BackgroundMusicTest, TheFinalBossTrackStaysAndEverythingFadesOutAfterHisDeath)
{
    mMusic->SetMusic(Music::kFinalZoneCalm);
    Frames(130);
    mMusic->SetMusic(Music::kFinalBoss);
    // With neither fight flag set the timed return does not apply, which the next 600 frames,
    // twice the five seconds, confirm.
    EXPECT_FALSE(mMusic->mbGaltzagorriFight || mMusic->mbLamiaFight);
    Frames(10 * 60);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kFinalBoss) << "no return";

    mMusic->mbFadeOutAll = true;
    // Full volume loses 0.008 a frame: 0.008 is left after 124 frames and nothing after the 125th.
    Frames(124);
    EXPECT_GT(Current()->volume, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Current()->volume, 0.0f);
    EXPECT_FLOAT_EQ(Other()->volume, 0.0f);
}

TEST_F(BackgroundMusicTest, RepeatedDeathRequestsNeverLeaveAChannelLoopingOutOfReach)
{
    mMusic->SetMusic(Music::kVillage);
    Frames(130);
    // No frame runs between the three requests, so the later ones arrive in the middle of the
    // first fade. Unlike a second calm request they must not turn it back: the death track stays
    // current.
    for (int i = 0; i < 3; ++i)
        mMusic->SetMusic(Music::kDeath);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kDeath);
    EXPECT_TRUE(mMusic->mbCrossfading);
    // An emitter that started a new channel without stopping its old one would leave a loop that
    // nothing can stop. Such a channel would push this count above two.
    EXPECT_LE(PlayingChannels(), 2) << "two emitters, two channels at most";
    Frames(130);
    EXPECT_EQ(PlayingChannels(), 1);
}

TEST_F(BackgroundMusicTest, AnAreaBorderAsksForItsTrackWhenTheHeroTouchesIt)
{
    const json collider = {{"_type", "BoxCollider"},
                           {"mCollSize", {{"x", 300}, {"y", 300}}},
                           {"mOffset", {{"x", 0}, {"y", 0}}},
                           {"ghost", true},
                           {"mCollisionShape", 1}};
    const json body = {{"_type", "RigidBody"},
                       {"mColliderState", 2},
                       {"mInvMass", 0},
                       {"mDrag", 0.98},
                       {"mGravity", {{"x", 0}, {"y", 0}}}};
    GameObject* border = Load(Object(
        "border", "MainArea", {1000, 0},
        json::array(
            {body, collider, {{"_type", "ChangeBackMusicLogic"}, {"mCue", Music::kGaltzagorriCalm}}})));
    // The wanderer has the same body and collider and overlaps the border from the first frame, so
    // only being the hero can make the difference.
    Load(Object("wanderer", "MainArea", {1000, 0}, json::array({body, collider}), 4));
    Frames(5);
    EXPECT_TRUE(Played().empty()) << "only the hero counts";

    mHero->mPosition = Vec2(1000, 0);
    Frames(1);
    EXPECT_EQ(mMusic->GetCurrentMusicName(), Music::kGaltzagorriCalm);
    EXPECT_EQ(Played(), Paths{Music::kGaltzagorriCalm});
    // Standing in it asks no more: it is what plays.
    Frames(30);
    EXPECT_TRUE(Played().empty());

    // Clone() returns an object the caller owns. The copy must carry the cue, and its record must
    // hold nothing but the type and the cue.
    std::unique_ptr<IComp> copy(border->GetComponent<ChangeBackMusicLogic>()->Clone());
    EXPECT_EQ(static_cast<ChangeBackMusicLogic*>(copy.get())->mCue, Music::kGaltzagorriCalm);
    json record;
    copy->ToJson(record);
    EXPECT_EQ(record, json({{"_type", "ChangeBackMusicLogic"}, {"mCue", Music::kGaltzagorriCalm}}));
}

TEST_F(BackgroundMusicTest, ThePairGoesWithTheComponentAndACopyTakesNoneOfIt)
{
    // Handles, not pointers: they turn false once their object is gone, so they can still be asked
    // after the shutdown below.
    const ObjectHandle first = Current()->GetOwner()->GetHandle();
    const ObjectHandle second = Other()->GetOwner()->GetHandle();
    mMusic->SetMusic(Music::kVillage);
    mMusic->mTimer = 2.5f;

    std::unique_ptr<IComp> copy(mMusic->Clone());
    auto* copied = static_cast<BackgroundMusicLogic*>(copy.get());
    EXPECT_FLOAT_EQ(copied->mTimer, 2.5f);
    EXPECT_EQ(copied->GetEmitter(0), nullptr);
    EXPECT_EQ(copied->GetEmitter(1), nullptr);
    // The copy is shut down like a real component before it is deleted. Had it taken over the
    // emitters, this would destroy the pair that the hero still uses.
    copy->Shutdown();
    copy.reset();
    EXPECT_TRUE(first && second) << "the copy's end leaves the hero's music alone";

    mMusic->Shutdown();
    // Checked without running a frame: the shutdown itself must end both emitter objects and their
    // channels.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(PlayingChannels(), 0);
}

TEST_F(BackgroundMusicTest, TheEditorSpawnsNoEmitters)
{
    (*GameClass::GetInstance())->mbEditorMode = true;
    // This component is not added to the hero, it only borrows him as owner, so the emitters made
    // for the fixture's own component don't matter here.
    BackgroundMusicLogic music;
    music.SetOwner(mHero);
    music.Initialize();
    EXPECT_EQ(music.GetEmitter(0), nullptr);
    EXPECT_EQ(music.GetCurrentMusicName(), "None");
    // With no emitters to play on, the request just has to return; nothing is checked after it.
    music.SetMusic(Music::kVillage);
    (*GameClass::GetInstance())->mbEditorMode = false;
}
} // namespace
