#pragma once

#include "platform/audio/ISoundSystem.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// A sound system that plays nothing. It keeps the same channel rules as the real one (lowest free channel,
// generation-checked handles, paused plays hold their channel), records every call in order, and lets a
// test end passes or plays by hand, since no time passes in it.
class RecordingSoundSystem final : public ISoundSystem
{
public:
    struct Call
    {
        std::string mFunction; // the ISoundSystem function name, e.g. "SetVolume"
        ChannelHandle mChannel;
        SoundHandle mSound;
        float mValue = 0.0f; // volume, pause flag, loop count or channel count
        std::string mPath;
    };

    struct Channel
    {
        SoundHandle mSound;
        std::uint32_t mGeneration = 0;
        bool mbPlaying = false;
        bool mbPaused = false;
        float mVolume = 1.0f;
        int mLoopCount = 0;
    };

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

    // The current pass of a play ends: the next one starts while passes remain, else the play is over.
    void EndPass(ChannelHandle channel);
    // The play is over whatever its loop count.
    void Finish(ChannelHandle channel);

    // The state of the channel a handle names (its latest play, even when the handle is stale).
    const Channel& GetChannel(ChannelHandle channel) const { return mChannels.at(channel.mIndex); }
    int CountCalls(const std::string& function) const;

    // Set-up a test may change before use.
    bool mbInitSucceeds = true;
    std::set<std::string> mFailingPaths; // CreateSound gives no sound for these

    std::vector<Call> mCalls;
    std::vector<Channel> mChannels;
    std::map<std::uint32_t, std::string> mSounds; // live sounds by id, with their paths
    bool mbInitialised = false;

private:
    Channel* Find(ChannelHandle channel);
    const Channel* Find(ChannelHandle channel) const;

    std::uint32_t mNextSoundId = 1;
};
