// The rules both sound systems keep, so that code tested on the recording fake behaves the same on the
// SDL_mixer system: channel handles, the pool limit, paused plays and released sounds.
#include "common/DummyAudio.h"
#include "common/RecordingSoundSystem.h"
#include "platform/audio/ISoundSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
// Tells the shared fixture how to build one kind of sound system; a static Make is all that it
// asks of a backend.
struct SdlBackend
{
    static std::unique_ptr<ISoundSystem> Make()
    {
        // The driver must be set before the system opens the audio device in Init.
        UseDummyAudioDriver();
        return CreateSoundSystem();
    }
};

struct FakeBackend
{
    static std::unique_ptr<ISoundSystem> Make() { return std::make_unique<RecordingSoundSystem>(); }
};

// Small enough that a test can fill the whole pool with a few plays.
constexpr int kChannels = 4;

// Each test below is compiled and run once per backend. The fixture talks to the system through
// ISoundSystem only, so a rule that holds for one backend is checked in the same words on the
// other.
template <typename Backend> class SoundSystemContract : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSystem = Backend::Make();
        ASSERT_TRUE(mSystem->Init(kChannels));
        mSound = mSystem->CreateSound(TARKEL_SOURCE_DIR "/tests/fixtures/Sound/tone.wav");
        mOther = mSystem->CreateSound(TARKEL_SOURCE_DIR "/tests/fixtures/Sound/tone.ogg");
        ASSERT_TRUE(mSound);
        ASSERT_TRUE(mOther);
    }
    // Also runs after the test that has already called Release, so a second Release has to be
    // harmless.
    void TearDown() override { mSystem->Release(); }

    // Started only after the loop count is set, so a short sound cannot end in between.
    ChannelHandle PlayForever(SoundHandle sound)
    {
        ChannelHandle channel = mSystem->PlaySound(sound, true);
        mSystem->SetLoopCount(channel, -1);
        mSystem->SetPaused(channel, false);
        return channel;
    }

    std::unique_ptr<ISoundSystem> mSystem;
    SoundHandle mSound;
    SoundHandle mOther;
};

using Backends = ::testing::Types<SdlBackend, FakeBackend>;
TYPED_TEST_SUITE(SoundSystemContract, Backends);

// Members are reached through this-> because the base class depends on the template parameter and
// plain names would not be looked up in it.
TYPED_TEST(SoundSystemContract, PlayUntilStopped)
{
    ChannelHandle channel = this->PlayForever(this->mSound);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(this->mSystem->IsPlaying(channel));
    this->mSystem->Stop(channel);
    EXPECT_FALSE(this->mSystem->IsPlaying(channel));
    // Stopping a second time uses a handle whose play is over, and must change nothing.
    this->mSystem->Stop(channel);
    EXPECT_FALSE(this->mSystem->IsPlaying(channel));
}

TYPED_TEST(SoundSystemContract, StaleHandleDoesNotReachTheNextPlayOnItsChannel)
{
    ISoundSystem& system = *this->mSystem;
    ChannelHandle old = this->PlayForever(this->mSound);
    system.Stop(old);
    ChannelHandle current = this->PlayForever(this->mOther);
    // Both plays must share a channel, or the calls on the old handle would prove nothing.
    ASSERT_EQ(current.mIndex, old.mIndex);
    // Equal indices but unequal handles: a handle identifies one play, not just the channel it ran
    // on.
    EXPECT_NE(current, old);

    system.SetVolume(old, 0.0f);
    system.SetPaused(old, true);
    system.SetLoopCount(old, 0);
    system.Stop(old);
    EXPECT_FALSE(system.IsPlaying(old));
    EXPECT_TRUE(system.IsPlaying(current));

    // Only the fake exposes a channel's state, so volume, pause and loop count are compared there;
    // the SDL system is judged by IsPlaying alone.
    if constexpr (std::is_same_v<TypeParam, FakeBackend>)
    {
        const auto& state = static_cast<RecordingSoundSystem&>(system).GetChannel(current);
        EXPECT_EQ(state.mVolume, 1.0f);
        EXPECT_FALSE(state.mbPaused);
        EXPECT_EQ(state.mLoopCount, -1);
    }
}

TYPED_TEST(SoundSystemContract, EmptyAndUnknownHandlesDoNothing)
{
    ISoundSystem& system = *this->mSystem;
    ChannelHandle none;
    system.SetVolume(none, 0.5f);
    system.SetPaused(none, true);
    system.SetLoopCount(none, -1);
    system.Stop(none);
    EXPECT_FALSE(system.IsPlaying(none));
    // Index 7 in a pool of 4, so this also checks that the index is tested against the pool size
    // before use.
    EXPECT_FALSE(system.IsPlaying(ChannelHandle{kChannels + 3, 1}));
    EXPECT_FALSE(system.PlaySound(SoundHandle{}, false));
    EXPECT_FALSE(system.PlaySound(SoundHandle{9999}, false));
    // Has no result to check; the test passes if the call returns normally.
    system.ReleaseSound(SoundHandle{9999});
}

TYPED_TEST(SoundSystemContract, FullPoolRefusesNewPlaysAndCutsNothingOff)
{
    ISoundSystem& system = *this->mSystem;
    // Collects the channel indices; a set as large as the pool proves that no two plays were given
    // the same channel.
    std::set<int> indices;
    std::vector<ChannelHandle> channels;
    for (int i = 0; i < kChannels; ++i)
    {
        // Paused plays hold their channel too.
        ChannelHandle channel =
            i % 2 == 0 ? this->PlayForever(this->mSound) : system.PlaySound(this->mSound, true);
        ASSERT_TRUE(channel);
        indices.insert(channel.mIndex);
        channels.push_back(channel);
    }
    EXPECT_EQ(indices.size(), static_cast<size_t>(kChannels));
    EXPECT_FALSE(system.PlaySound(this->mOther, false));
    for (ChannelHandle channel : channels)
        EXPECT_TRUE(system.IsPlaying(channel));

    // With the pool full, this is the one free channel, so the next play has to land on it.
    system.Stop(channels[2]);
    ChannelHandle again = system.PlaySound(this->mOther, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.mIndex, channels[2].mIndex);
}

TYPED_TEST(SoundSystemContract, ReleasedSoundStopsItsChannelsOnly)
{
    ISoundSystem& system = *this->mSystem;
    ChannelHandle released = this->PlayForever(this->mSound);
    ChannelHandle kept = this->PlayForever(this->mOther);
    // Ends the plays of this sound and makes its handle unusable for new ones, while the other
    // sound plays on.
    system.ReleaseSound(this->mSound);
    EXPECT_FALSE(system.IsPlaying(released));
    EXPECT_TRUE(system.IsPlaying(kept));
    EXPECT_FALSE(system.PlaySound(this->mSound, false));
}

TYPED_TEST(SoundSystemContract, NothingPlaysAfterRelease)
{
    ChannelHandle channel = this->PlayForever(this->mSound);
    this->mSystem->Release();
    // After Release, old channels, loaded sounds and new loads are all refused.
    EXPECT_FALSE(this->mSystem->IsPlaying(channel));
    EXPECT_FALSE(this->mSystem->PlaySound(this->mOther, false));
    EXPECT_FALSE(this->mSystem->CreateSound(TARKEL_SOURCE_DIR "/tests/fixtures/Sound/tone.wav"));
}
} // namespace
