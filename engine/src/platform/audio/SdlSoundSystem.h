#pragma once

#include "platform/audio/ISoundSystem.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

struct Mix_Chunk;

// ISoundSystem over SDL_mixer. Sounds are decoded whole into chunks; each channel of the pool is one mixer
// channel. SDL_mixer fixes a chunk's repeat count when it starts, so every pass is played on its own and
// the next one is queued from the channel-finished callback: that is what lets the loop count change
// while a sound plays. SDL_mixer is process-wide, so only one system can be initialised at a time.
class SdlSoundSystem final : public ISoundSystem
{
public:
    SdlSoundSystem();
    ~SdlSoundSystem() override;
    SdlSoundSystem(const SdlSoundSystem&) = delete;
    SdlSoundSystem& operator=(const SdlSoundSystem&) = delete;

    bool Init(int numChannels) override;
    void Release() override;
    void Update() override;

    SoundHandle CreateSound(const std::string& path) override;
    void ReleaseSound(SoundHandle sound) override;

    ChannelHandle PlaySound(SoundHandle sound, bool paused) override;
    void SetVolume(ChannelHandle channel, float volume) override;
    void SetPaused(ChannelHandle channel, bool paused) override;
    void SetLoopCount(ChannelHandle channel, int loopCount) override;
    void Stop(ChannelHandle channel) override;
    bool IsPlaying(ChannelHandle channel) const override;

private:
    struct Channel;
    friend void HandleChannelFinished(int index);

    bool IsBusy(int index) const;
    // The channel index of a play that is still going on, or -1.
    int Find(ChannelHandle handle) const;
    bool Start(int index);
    void Halt(int index);

    std::unique_ptr<Channel[]> mChannels;
    int mNumChannels = 0;
    bool mbOpen = false;
    std::uint32_t mNextSoundId = 1;
    std::unordered_map<std::uint32_t, Mix_Chunk*> mSounds;
};
