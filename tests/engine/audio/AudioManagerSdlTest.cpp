// The manager over the SDL_mixer system on SDL's dummy driver: what it adds to the layer is the pool's
// return of finished slots and the emitter's looping, pausing and stopping through a slot.
#include "Singleton.h"
#include "audio/AudioManager.h"
#include "audio/ChannelSlot.h"
#include "audio/SoundEmitter.h"
#include "common/DummyAudio.h"
#include "platform/audio/ISoundSystem.h"
#include "resourcemanager/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;

class AudioManagerSdl : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        UseDummyAudioDriver();
        DestroySingleton<AudioManager>();
        ASSERT_TRUE(Manager().SetUp());
        mSound.mPath = std::string(TARKEL_SOURCE_DIR "/tests/fixtures/Sound/") + GetParam();
        mSound.mSound = Manager().mSystem->CreateSound(mSound.mPath);
        ASSERT_TRUE(mSound.mSound);
        Manager().AddSound(&mSound);
        mEmitter = std::make_unique<SoundEmitter>();
    }

    void TearDown() override
    {
        mEmitter.reset();
        Manager().StopAll();
        Manager().ReleaseSystem();
        DestroySingleton<AudioManager>();
    }

    static AudioManager& Manager() { return **AudioManager::GetInstance(); }

    // The clips last 0.2 s; the bound only keeps a broken build from hanging.
    bool ReturnedWithin(ChannelSlot* slot, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            Manager().Update();
            for (ChannelSlot* free : Manager().mFreeSfxSlots)
                if (free == slot)
                    return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    Sound mSound;
    std::unique_ptr<SoundEmitter> mEmitter;
};

TEST_P(AudioManagerSdl, EmitterPlaysOnceLoopsPausesAndStopsThroughThePool)
{
    mEmitter->mSound = &mSound;
    mEmitter->sfx = true;

    mEmitter->Play(false);
    ChannelSlot* once = mEmitter->GetSlot();
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_TRUE(ReturnedWithin(once, 5s));
    EXPECT_EQ(mEmitter->GetSlot(), nullptr);

    mEmitter->Play(true);
    ChannelSlot* looping = mEmitter->GetSlot();
    ASSERT_NE(looping, nullptr);
    std::this_thread::sleep_for(600ms);
    Manager().Update();
    EXPECT_EQ(mEmitter->GetSlot(), looping);
    EXPECT_TRUE(looping->IsPlaying());

    // A paused slot still counts as playing, so the pool keeps it.
    looping->SetPaused(true);
    std::this_thread::sleep_for(300ms);
    Manager().Update();
    EXPECT_EQ(mEmitter->GetSlot(), looping);

    mEmitter->Stop();
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_EQ(Manager().mFreeSfxSlots.back(), looping);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioManagerSdl, ::testing::Values("tone.wav", "tone.ogg", "tone.mp3"));
} // namespace
