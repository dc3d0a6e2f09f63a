// The channel pool, the volume of every emitter each frame, stopping and restarting, and what an emitter
// may still do with a slot it no longer holds. All on the recording fake.
#include "engine/audio/AudioFixture.h"

#include <ostream>

namespace
{
using AudioManagerTest = AudioFixture;

// Default factors 0.5, 0.5, 0.5 and emitter volume 1; the default listener sits at the origin.
struct VolumeCase
{
    bool mbListener;
    float mDistance;
    float mExpected;
};

void PrintTo(const VolumeCase& c, std::ostream* out)
{
    *out << (c.mbListener ? "listener" : "no listener") << " at " << c.mDistance;
}

class EmitterVolume : public AudioFixture, public ::testing::WithParamInterface<VolumeCase>
{
};

TEST_P(EmitterVolume, IsOwnVolumeTimesDistanceGroupAndMaster)
{
    const VolumeCase c = GetParam();
    if (c.mbListener)
        MakeListener();
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true, {0.0f, c.mDistance});
    emitter->Play(false);
    Manager().Update();
    ChannelSlot* slot = emitter->GetSlot();
    ASSERT_NE(slot, nullptr);
    // The slot keeps its own copy of the volume, which must agree with what the channel received.
    EXPECT_FLOAT_EQ(slot->mVolume, c.mExpected);
    EXPECT_FLOAT_EQ(ChannelOf(slot).mVolume, c.mExpected);
}

// Own volume 1 times group 0.5 times master 0.5 gives 0.25. Distance then scales it in a straight
// line from 1 at 100 to 0 at 500, so 300 gives half, 0.125. Without a listener distance doesn't
// count, even at 9000.
INSTANTIATE_TEST_SUITE_P(Distances, EmitterVolume,
                         ::testing::Values(VolumeCase{false, 0.0f, 0.25f}, VolumeCase{false, 9000.0f, 0.25f},
                                           VolumeCase{true, 50.0f, 0.25f}, VolumeCase{true, 100.0f, 0.25f},
                                           VolumeCase{true, 300.0f, 0.125f}, VolumeCase{true, 500.0f, 0.0f},
                                           VolumeCase{true, 800.0f, 0.0f}));

TEST_F(AudioManagerTest, MusicEmittersUseTheMusicFactorAndAreAttenuatedToo)
{
    Manager().mMusicVolume = 1.0f;
    // With effects at 0, using the wrong group factor would silence the music and show up at once.
    Manager().mSfxVolume = 0.0f;
    MakeListener();
    SoundEmitter* music = MakeEmitter(AddSound("m.ogg"), false, {300.0f, 0.0f});
    music->volume = 0.8f;
    music->Play(true);
    Manager().Update();
    // Own 0.8, distance 0.5 at 300, music 1 and master 0.5 give 0.2.
    EXPECT_FLOAT_EQ(ChannelOf(music->GetSlot()).mVolume, 0.8f * 0.5f * 1.0f * 0.5f);
}

TEST_F(AudioManagerTest, OnlyTheFirstListenerCounts)
{
    MakeListener({0.0f, 0.0f});
    MakeListener({300.0f, 0.0f});
    // Placed on top of the second listener, which would give 0.25. The expected 0.125 shows that
    // the distance of 300 was measured from the first.
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true, {300.0f, 0.0f});
    emitter->Play(false);
    Manager().Update();
    EXPECT_FLOAT_EQ(emitter->GetSlot()->mVolume, 0.125f);
}

// A rate at or under 0 (a hand-edited file) must neither divide by zero nor grow louder with distance.
TEST_F(AudioManagerTest, ListenerRateAtOrUnderZeroStepsFromOneToZeroAtTheOuterLimit)
{
    for (float rate : {0.0f, -10.0f})
    {
        SoundListener listener;
        listener.rate = rate;
        for (float d : {0.0f, 99.0f, 100.0f, 300.0f, 499.9f, 500.0f})
            EXPECT_EQ(AudioManager::DistanceFactor(d, listener), 1.0f)
                << "rate " << rate << ", distance " << d;
        EXPECT_EQ(AudioManager::DistanceFactor(500.01f, listener), 0.0f) << "rate " << rate;
    }

    // The same rule through a whole frame: the factor at 300 is now 1, so 0.5 * 0.5 leaves 0.25
    // where the default rate gives 0.125.
    SoundListener* listener = MakeListener();
    listener->rate = 0.0f;
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true, {300.0f, 0.0f});
    emitter->Play(false);
    Manager().Update();
    EXPECT_FLOAT_EQ(ChannelOf(emitter->GetSlot()).mVolume, 0.25f);
}

TEST_F(AudioManagerTest, ListenerRateUnlikeTheLimitsJumpsAtTheOuterLimitAndClampsBelowZero)
{
    SoundListener listener;
    listener.rate = 800.0f;
    // Between the limits the factor is 1 - (distance - 100) / rate, here 1 - 400 / 800 = 0.5. A
    // rate above 400 thus leaves the sound audible right up to the outer limit.
    EXPECT_FLOAT_EQ(AudioManager::DistanceFactor(500.0f, listener), 0.5f);
    listener.rate = 200.0f;
    // 1 - 300 / 200 = -0.5. The function doesn't clamp, so a caller must expect negative factors.
    EXPECT_FLOAT_EQ(AudioManager::DistanceFactor(400.0f, listener), -0.5f);

    SoundListener* near = MakeListener();
    near->rate = 200.0f;
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true, {400.0f, 0.0f});
    emitter->Play(false);
    Manager().Update();
    // The negative product has become 0 by the time it reaches the channel.
    EXPECT_EQ(ChannelOf(emitter->GetSlot()).mVolume, 0.0f);
}

TEST_F(AudioManagerTest, PoolHoldsOneHundredEffectsAndNothingIsStolen)
{
    EXPECT_EQ(Manager().mFreeSfxSlots.size(), 100u);
    Sound* sound = AddSound("a.wav");
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(Manager().Play(sound, true, false), nullptr) << i;
    // The 101st request gets null and no running sound is cut off to make room, so callers have to
    // handle null.
    EXPECT_EQ(Manager().Play(sound, true, false), nullptr);
    // Music fares no better: it has no free slots of its own yet, and the effect slots it would
    // borrow are all busy.
    EXPECT_EQ(Manager().AcquireChannel(false), nullptr);
    EXPECT_EQ(mFake->CountCalls("Stop"), 0);
    for (ChannelSlot* slot : Manager().mBusySfxSlots)
        EXPECT_TRUE(Playing(slot));
}

TEST_F(AudioManagerTest, MusicFallsBackToEffectSlotsAndKeepsTheSlotsItReleased)
{
    // Every slot starts out in the effects pool, so the first music slot has to come from there.
    ChannelSlot* music = Manager().AcquireChannel(false);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Manager().mFreeSfxSlots.size(), 99u);
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(Manager().AcquireChannel(true), nullptr);

    // The flag names the pool that the slot is released to. With false it joins the free music
    // slots, although it was an effect slot before.
    Manager().Stop(music, false);
    EXPECT_EQ(Manager().mFreeMusicSlots.size(), 1u);
    // The released music slot is music's from now on.
    EXPECT_EQ(Manager().AcquireChannel(true), nullptr);
    EXPECT_EQ(Manager().AcquireChannel(false), music);
}

TEST_F(AudioManagerTest, LastReleasedSlotIsFirstReused)
{
    ChannelSlot* a = Manager().AcquireChannel(true);
    ChannelSlot* b = Manager().AcquireChannel(true);
    Manager().Stop(a, true);
    Manager().Stop(b, true);
    // Slots are released to the back of the free list and taken from the back, so b comes out
    // before a.
    EXPECT_EQ(Manager().AcquireChannel(true), b);
    EXPECT_EQ(Manager().AcquireChannel(true), a);
}

TEST_F(AudioManagerTest, StopOfASlotOutsideTheBusyListOfThatPoolLeavesItThere)
{
    ChannelSlot* slot = Manager().AcquireChannel(true);
    // The slot is busy as an effect, but the call names the music pool. Nothing moves, so the flag
    // given to Stop must match the one the slot was acquired with.
    Manager().Stop(slot, false);
    EXPECT_EQ(Manager().mBusySfxSlots.size(), 1u);
    EXPECT_TRUE(Manager().mFreeMusicSlots.empty());
}

TEST_F(AudioManagerTest, NewChannelIsSilentOnceAndAsPausedAsAsked)
{
    Sound* sound = AddSound("a.wav");
    for (bool paused : {false, true})
    {
        ChannelSlot* slot = Manager().Play(sound, true, paused);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->HasChannel());
        const RecordingSoundSystem::Channel& channel = ChannelOf(slot);
        EXPECT_TRUE(Playing(slot));
        // Playing through the manager sets no audible volume. For an emitter's sound, the next
        // Update supplies it.
        EXPECT_EQ(channel.mVolume, 0.0f);
        EXPECT_EQ(channel.mLoopCount, 0);
        EXPECT_EQ(channel.mbPaused, paused);
        EXPECT_EQ(slot->mbChannelPaused, paused);
        EXPECT_FALSE(slot->mbChannelLooping);
    }
    // Nothing is ever audible before the volume is 0: the play itself starts paused.
    for (const RecordingSoundSystem::Call& call : mFake->mCalls)
    {
        if (call.mFunction == "PlaySound")
        {
            // The recorder stores the paused argument as a number. It is 1 even for the sound
            // asked for unpaused, which is released only after its volume has been set to 0.
            EXPECT_EQ(call.mValue, 1.0f);
        }
    }
}

TEST_F(AudioManagerTest, UpdateReturnsFinishedAndNeverPlayedSlotsToTheirPools)
{
    Sound* sound = AddSound("a.wav");
    ChannelSlot* finished = Manager().Play(sound, true, false);
    // Started paused, which still counts as playing, so Update must leave it busy.
    ChannelSlot* running = Manager().Play(sound, true, true);
    // Acquired but never given a channel. Update treats it like a finished one, so a slot can't be
    // held in reserve this way across frames.
    ChannelSlot* empty = Manager().AcquireChannel(false);
    mFake->Finish(finished->mChannel);
    Manager().Update();
    EXPECT_EQ(Manager().mBusySfxSlots, std::list<ChannelSlot*>{running});
    EXPECT_TRUE(Manager().mBusyMusicSlots.empty());
    EXPECT_EQ(Manager().mFreeMusicSlots, std::list<ChannelSlot*>{empty});
    // A returned slot goes to the back, which makes it the next one handed out.
    EXPECT_EQ(Manager().mFreeSfxSlots.back(), finished);
}

TEST_F(AudioManagerTest, StopAllStopsEveryChannelAndFreesEverySlot)
{
    Sound* sound = AddSound("a.wav");
    SoundEmitter* looping = MakeEmitter(sound, true);
    looping->Play(true);
    ChannelSlot* loopingSlot = looping->GetSlot();
    ChannelSlot* music = Manager().Play(sound, false, false);
    ChannelSlot* effect = Manager().Play(sound, true, true);

    Manager().StopAll();
    for (ChannelSlot* slot : {loopingSlot, music, effect})
        EXPECT_FALSE(Playing(slot));
    EXPECT_TRUE(Manager().mBusyMusicSlots.empty());
    EXPECT_TRUE(Manager().mBusySfxSlots.empty());
    // The slot that music borrowed stays with music, so the 100 slots are now split 1 and 99.
    EXPECT_EQ(Manager().mFreeMusicSlots.size(), 1u);
    EXPECT_EQ(Manager().mFreeSfxSlots.size(), 99u);
    // The sound system's own update comes after the stops, as the last call made.
    EXPECT_EQ(mFake->mCalls.back().mFunction, "Update");
    // The emitter remembers it had a slot, but no longer controls it.
    EXPECT_TRUE(looping->HoldsSlot());
    // HoldsSlot and GetSlot differ on purpose here: the first stays true after the pool has taken
    // the slot back, while the second gives null. Restarting music depends on knowing that a slot
    // was once held.
    EXPECT_EQ(looping->GetSlot(), nullptr);
}

TEST_F(AudioManagerTest, StartEmittersReappliesSettingsAndStartsOnlyMusicFlaggedToPlay)
{
    Sound* sound = AddSound("a.wav");
    SoundEmitter* music = MakeEmitter(sound, false);
    music->play = true;
    music->isLooping = true;
    music->volume = 0.8f;
    music->Initialize();
    // Flagged and initialised just like the music, so only its being an effect keeps it from
    // starting.
    SoundEmitter* effect = MakeEmitter(sound, true);
    effect->play = true;
    effect->Initialize();
    SoundEmitter* held = MakeEmitter(sound, true);
    held->Play(false);
    // Changed after Play, so the channel doesn't have these settings until StartEmitters applies
    // them.
    held->isPaused = true;
    held->isLooping = true;
    held->volume = 0.3f;
    // Flagged to play, but neither Initialize nor Play has been called on it.
    SoundEmitter* idle = MakeEmitter(sound, false);
    idle->play = true;

    const int playsBefore = mFake->CountCalls("PlaySound");
    Manager().StartEmitters();

    // One new play in all, for the music. The held effect has its running channel adjusted and
    // isn't started again.
    EXPECT_EQ(mFake->CountCalls("PlaySound"), playsBefore + 1);
    ChannelSlot* musicSlot = music->GetSlot();
    ASSERT_NE(musicSlot, nullptr);
    EXPECT_TRUE(Playing(musicSlot));
    // A loop count of -1 repeats without end, and 0 plays once.
    EXPECT_EQ(ChannelOf(musicSlot).mLoopCount, -1);
    EXPECT_TRUE(musicSlot->mbChannelLooping);
    // There is no listener, so only own volume, group and master count: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(ChannelOf(musicSlot).mVolume, 0.8f * 0.5f * 0.5f);

    const RecordingSoundSystem::Channel& heldChannel = ChannelOf(held->GetSlot());
    EXPECT_TRUE(heldChannel.mbPaused);
    EXPECT_EQ(heldChannel.mLoopCount, -1);
    // The held emitter gets its bare volume here. The group and master factors come with the next
    // Update, which would make it 0.3 * 0.25 = 0.075.
    EXPECT_FLOAT_EQ(heldChannel.mVolume, 0.3f);
    // Never given a slot: not started.
    EXPECT_EQ(idle->GetSlot(), nullptr);
}

TEST_F(AudioManagerTest, ResumeRestartsMusicFromTheBeginningButNoEffects)
{
    Sound* sound = AddSound("a.wav");
    SoundEmitter* music = MakeEmitter(sound, false);
    music->play = true;
    music->Play(true);
    ChannelSlot* before = music->GetSlot();
    // Copied now because the same slot may be handed out again. Only the channel handle can tell a
    // new start from the old sound carrying on.
    const ChannelHandle oldChannel = before->mChannel;
    SoundEmitter* effect = MakeEmitter(sound, true);
    effect->play = true;
    effect->Play(false);

    Manager().StopAll();
    const int playsBefore = mFake->CountCalls("PlaySound");
    Manager().Resume();

    EXPECT_EQ(mFake->CountCalls("PlaySound"), playsBefore + 1);
    ASSERT_NE(music->GetSlot(), nullptr);
    EXPECT_NE(music->GetSlot()->mChannel, oldChannel);
    EXPECT_TRUE(Playing(music->GetSlot()));
    // Already 1 * 0.5 * 0.5 with no Update in between, so the music doesn't wait a frame in
    // silence.
    EXPECT_FLOAT_EQ(ChannelOf(music->GetSlot()).mVolume, 0.25f);
    EXPECT_EQ(effect->GetSlot(), nullptr);
}

// An emitter keeps the address of a slot the pool took back; once the slot is another emitter's, the first
// must not be able to touch that emitter's sound.
TEST_F(AudioManagerTest, SlotTakenBackAndHandedOnIsNoLongerTheFormerHoldersToControl)
{
    Sound* sound = AddSound("a.wav");
    SoundEmitter* first = MakeEmitter(sound, true);
    first->Play(false);
    ChannelSlot* slot = first->GetSlot();
    mFake->Finish(slot->mChannel);
    Manager().Update();
    EXPECT_EQ(first->GetSlot(), nullptr);

    SoundEmitter* second = MakeEmitter(sound, true);
    // At volume 0, any write of the first emitter's volume, which would come to 0.25, shows on the
    // channel.
    second->volume = 0.0f;
    second->Play(false);
    // The last slot returned is the first reused, so both emitters now know the same address. The
    // rest of the test depends on this.
    ASSERT_EQ(second->GetSlot(), slot);

    // Each step below would disturb the second sound if the first emitter still had control:
    // Update through the volume, StartEmitters through looping and pausing, Stop by ending it.
    // SetSound must leave it alone too.
    first->isLooping = true;
    first->isPaused = true;
    Manager().Update();
    Manager().StartEmitters();
    first->Stop();
    AddSound("b.wav");
    first->SetSound("b.wav");

    const RecordingSoundSystem::Channel& channel = ChannelOf(slot);
    EXPECT_TRUE(Playing(slot));
    EXPECT_EQ(channel.mVolume, 0.0f);
    EXPECT_EQ(channel.mLoopCount, 0);
    EXPECT_FALSE(channel.mbPaused);
    EXPECT_EQ(Manager().mBusySfxSlots, std::list<ChannelSlot*>{slot});
    EXPECT_EQ(second->GetSlot(), slot);
}

TEST_F(AudioManagerTest, SecondPlayLeavesTheFirstPlayingAndOnlyTheSecondIsControlled)
{
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true);
    emitter->Play(false);
    ChannelSlot* first = emitter->GetSlot();
    emitter->Play(false);
    ChannelSlot* second = emitter->GetSlot();
    // A second Play takes another slot and doesn't restart the first. The emitter remembers only
    // the latest, so the earlier sound is out of its reach.
    ASSERT_NE(first, second);
    emitter->Stop();
    EXPECT_TRUE(Playing(first));
    EXPECT_FALSE(Playing(second));
}

TEST_F(AudioManagerTest, LoopingSoundOfADestroyedEmitterPlaysOnUntilStopAll)
{
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true);
    emitter->Play(true);
    ChannelSlot* slot = emitter->GetSlot();
    // Destroys the emitter along with its object. The manager forgets it and the slot's owner
    // becomes null, so later updates have no dead emitter to follow.
    mObjects.clear();
    EXPECT_TRUE(Manager().mEmitters.empty());
    // Ends one pass of the clip. A looping channel goes on playing, so Update has no reason to
    // take the slot back, and only StopAll ends it.
    mFake->EndPass(slot->mChannel);
    Manager().Update();
    EXPECT_TRUE(Playing(slot));
    EXPECT_EQ(Manager().mBusySfxSlots.size(), 1u);
    EXPECT_EQ(slot->mOwner, nullptr);
    Manager().StopAll();
    EXPECT_FALSE(Playing(slot));
}

TEST_F(AudioManagerTest, WithoutADeviceEverythingIsSilentAndNothingFails)
{
    auto fake = std::make_unique<RecordingSoundSystem>();
    fake->mbInitSucceeds = false;
    // The failed system takes the place of the fixture's working one, so mFake and the helper
    // AddSound must not be used after this.
    EXPECT_FALSE(Manager().SetUp(std::move(fake)));
    EXPECT_FALSE(Manager().HasSystem());
    // No pool is built without a system, which is why each request for a slot below gives null.
    EXPECT_EQ(Manager().mSlots, nullptr);

    Sound silent;
    SoundEmitter* emitter = MakeEmitter(&silent, false);
    emitter->play = true;
    emitter->Initialize();
    emitter->Play(true);
    EXPECT_EQ(emitter->GetSlot(), nullptr);
    EXPECT_EQ(Manager().AcquireChannel(true), nullptr);
    // These calls have no system and no slots to work on, and must simply return.
    Manager().Update();
    Manager().StartEmitters();
    Manager().Resume();
    Manager().StopAll();
    Manager().ReleaseChannels();
    Manager().ReleaseSystem();
}

TEST_F(AudioManagerTest, ShutdownReleasesTheSystemAndEmittersKeepNoSlot)
{
    SoundEmitter* emitter = MakeEmitter(AddSound("a.wav"), true);
    emitter->Play(false);
    // Sounds are stopped while the system still exists, and the slots are released last.
    Manager().StopAll();
    Manager().ReleaseSystem();
    Manager().ReleaseChannels();
    EXPECT_FALSE(Manager().HasSystem());
    // Unlike after StopAll, the slots themselves are gone here, so the emitter must also forget
    // that it had one.
    EXPECT_FALSE(emitter->HoldsSlot());
    EXPECT_EQ(emitter->GetSlot(), nullptr);
}
} // namespace
