/*
 * Simulates a sound system in memory, so tests can inspect calls and channel states without audio.
 * The ISoundSystem functions that change state log themselves in mCalls before any check, so
 * refused calls are recorded too. PlaySound claims a channel and returns a handle of index and
 * generation, which later calls resolve through Find. Playback ends only when a test or caller
 * ends it, through EndPass, Finish, Stop, ReleaseSound or Release.
 */
#include "common/RecordingSoundSystem.h"

#include <algorithm>
#include <cmath>

bool RecordingSoundSystem::Init(int numChannels)
{
    mCalls.push_back({"Init", {}, {}, static_cast<float>(numChannels), {}});
    // A second Init fails until Release has been called.
    if (!mbInitSucceeds || mbInitialised || numChannels <= 0)
        return false;
    mChannels.assign(numChannels, Channel{});
    mbInitialised = true;
    return true;
}

void RecordingSoundSystem::Release()
{
    mCalls.push_back({"Release", {}, {}, 0.0f, {}});
    mChannels.clear();
    mSounds.clear();
    mbInitialised = false;
}

void RecordingSoundSystem::Update()
{
    mCalls.push_back({"Update", {}, {}, 0.0f, {}});
}

SoundHandle RecordingSoundSystem::CreateSound(const std::string& path)
{
    mCalls.push_back({"CreateSound", {}, {}, 0.0f, path});
    if (!mbInitialised || mFailingPaths.count(path) != 0)
        return {};
    SoundHandle sound{mNextSoundId++};
    mSounds.emplace(sound.mId, path);
    return sound;
}

void RecordingSoundSystem::ReleaseSound(SoundHandle sound)
{
    mCalls.push_back({"ReleaseSound", {}, sound, 0.0f, {}});
    if (mSounds.erase(sound.mId) == 0)
        return;
    // Releasing a live sound ends each play of it; an unknown one has already returned above.
    for (Channel& channel : mChannels)
        if (channel.mSound == sound)
            channel.mbPlaying = false;
}

ChannelHandle RecordingSoundSystem::PlaySound(SoundHandle sound, bool paused)
{
    mCalls.push_back({"PlaySound", {}, sound, paused ? 1.0f : 0.0f, {}});
    if (mSounds.count(sound.mId) == 0)
        return {};
    // The first free channel wins: with 0 playing and 1 stopped, the play goes to 1. When all are
    // busy, the caller gets a default handle.
    auto it = std::find_if(mChannels.begin(), mChannels.end(), [](const Channel& c) { return !c.mbPlaying; });
    if (it == mChannels.end())
        return {};
    // Each reuse raises the generation. After handle {0, 1} ends, the next play on channel 0 gets
    // {0, 2}, and the old handle no longer resolves.
    std::uint32_t generation = it->mGeneration + 1;
    *it = Channel{sound, generation, true, paused, 1.0f, 0};
    ChannelHandle handle{static_cast<int>(it - mChannels.begin()), generation};
    // The call was logged before its channel was known, so the entry is completed here.
    mCalls.back().mChannel = handle;
    return handle;
}

void RecordingSoundSystem::SetVolume(ChannelHandle channel, float volume)
{
    mCalls.push_back({"SetVolume", channel, {}, volume, {}});
    // NaN needs its own case, since clamp would pass it through. A volume of 1.5 is stored as 1,
    // while the log keeps 1.5.
    if (Channel* c = Find(channel))
        c->mVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void RecordingSoundSystem::SetPaused(ChannelHandle channel, bool paused)
{
    mCalls.push_back({"SetPaused", channel, {}, paused ? 1.0f : 0.0f, {}});
    if (Channel* c = Find(channel))
        c->mbPaused = paused;
}

void RecordingSoundSystem::SetLoopCount(ChannelHandle channel, int loopCount)
{
    mCalls.push_back({"SetLoopCount", channel, {}, static_cast<float>(loopCount), {}});
    // Every negative count is stored as -1, which EndPass never counts down.
    if (Channel* c = Find(channel))
        c->mLoopCount = loopCount < 0 ? -1 : loopCount;
}

void RecordingSoundSystem::Stop(ChannelHandle channel)
{
    mCalls.push_back({"Stop", channel, {}, 0.0f, {}});
    if (Channel* c = Find(channel))
        c->mbPlaying = false;
}

bool RecordingSoundSystem::IsPlaying(ChannelHandle channel) const
{
    // A paused play still counts as playing.
    return Find(channel) != nullptr;
}

void RecordingSoundSystem::EndPass(ChannelHandle channel)
{
    Channel* c = Find(channel);
    if (c == nullptr || c->mbPaused)
        return;
    // A loop count of 2 gives three passes: 2 to 1, 1 to 0, then the play stops.
    if (c->mLoopCount == 0)
        c->mbPlaying = false;
    else if (c->mLoopCount > 0)
        --c->mLoopCount;
}

void RecordingSoundSystem::Finish(ChannelHandle channel)
{
    if (Channel* c = Find(channel))
        c->mbPlaying = false;
}

int RecordingSoundSystem::CountCalls(const std::string& function) const
{
    return static_cast<int>(
        std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) { return c.mFunction == function; }));
}

RecordingSoundSystem::Channel* RecordingSoundSystem::Find(ChannelHandle channel)
{
    return const_cast<Channel*>(static_cast<const RecordingSoundSystem*>(this)->Find(channel));
}

const RecordingSoundSystem::Channel* RecordingSoundSystem::Find(ChannelHandle channel) const
{
    if (channel.mIndex < 0 || channel.mIndex >= static_cast<int>(mChannels.size()))
        return nullptr;
    const Channel& c = mChannels[channel.mIndex];
    // Null covers both an outdated generation and a play that has ended, so callers ignore such
    // handles.
    return c.mGeneration == channel.mGeneration && c.mbPlaying ? &c : nullptr;
}
