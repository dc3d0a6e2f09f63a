#include "platform/audio/SdlSoundSystem.h"
#include "platform/os/FileRead.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>

// The callback reads mChunk and mLoopsLeft on the audio thread, so those two are atomics. Every other
// field is the main thread's. Main-thread code clears mLoopsLeft before it halts a channel, so a halt never
// re-queues, and it never calls into SDL_mixer while holding a lock of its own.
struct SdlSoundSystem::Channel
{
    std::atomic<Mix_Chunk*> mChunk{nullptr};
    std::atomic<int> mLoopsLeft{0};

    std::uint32_t mGeneration = 0;
    SoundHandle mSound;
    bool mbInUse = false;
    // A paused play keeps its channel without starting it, so resuming begins at the first sample.
    bool mbStarted = false;
    bool mbPaused = false;
};

namespace
{
std::atomic<SdlSoundSystem*> sOpenSystem{nullptr};

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;
} // namespace

// Runs with the mixer's audio lock held: on the audio thread when a pass ends, or inside a halt.
void HandleChannelFinished(int index)
{
    SdlSoundSystem* system = sOpenSystem.load();
    if (system == nullptr || index < 0 || index >= system->mNumChannels)
        return;
    SdlSoundSystem::Channel& channel = system->mChannels[index];
    int left = channel.mLoopsLeft.load();
    if (left == 0)
        return;
    Mix_Chunk* chunk = channel.mChunk.load();
    if (chunk == nullptr || Mix_PlayChannel(index, chunk, 0) < 0)
    {
        channel.mLoopsLeft.store(0);
        return;
    }
    // Counted down only once the next pass is queued, so the main thread never sees the play as over.
    if (left > 0)
        channel.mLoopsLeft.compare_exchange_strong(left, left - 1);
}

namespace
{
void SDLCALL OnChannelFinished(int index)
{
    HandleChannelFinished(index);
}
} // namespace

std::unique_ptr<ISoundSystem> CreateSoundSystem()
{
    return std::make_unique<SdlSoundSystem>();
}

SdlSoundSystem::SdlSoundSystem() = default;

SdlSoundSystem::~SdlSoundSystem()
{
    Release();
}

bool SdlSoundSystem::Init(int numChannels)
{
    if (mbOpen || sOpenSystem.load() != nullptr)
    {
        std::cerr << "Sound system is already initialised" << std::endl;
        return false;
    }
    if (numChannels <= 0)
    {
        std::cerr << "Sound system needs at least one channel, got " << numChannels << std::endl;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        std::cerr << "Could not start SDL audio, the game runs without sound: " << SDL_GetError()
                  << std::endl;
        return false;
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    if ((Mix_Init(wanted) & wanted) != wanted)
        std::cerr << "Sound decoding of OGG or MP3 files is unavailable: " << Mix_GetError() << std::endl;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0)
    {
        std::cerr << "Could not open audio device, the game runs without sound: " << Mix_GetError()
                  << std::endl;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(numChannels);
    mChannels = std::make_unique<Channel[]>(numChannels);
    mNumChannels = numChannels;
    sOpenSystem.store(this);
    Mix_ChannelFinished(&OnChannelFinished);
    mbOpen = true;
    return true;
}

void SdlSoundSystem::Release()
{
    if (!mbOpen)
        return;
    for (int i = 0; i < mNumChannels; ++i)
        mChannels[i].mLoopsLeft.store(0);
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    sOpenSystem.store(nullptr);
    for (auto& [id, chunk] : mSounds)
        Mix_FreeChunk(chunk);
    mSounds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mChannels.reset();
    mNumChannels = 0;
    mbOpen = false;
}

void SdlSoundSystem::Update()
{
    // Mixing and the queueing of further passes run on SDL's audio thread; nothing to pump here.
}

SoundHandle SdlSoundSystem::CreateSound(const std::string& path)
{
    if (!mbOpen)
    {
        std::cerr << "Error when loading sound from file: " << path << ": no audio device" << std::endl;
        return {};
    }
    // The decoder would wait on a FIFO for ever and fail on a folder without saying why.
    std::string reason;
    if (CheckRegularFile(path, reason) == FileStatus::Refused)
    {
        std::cerr << "Error when loading sound from file: " << path << ": " << reason << std::endl;
        return {};
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr)
    {
        std::cerr << "Error when loading sound from file: " << path << ": " << Mix_GetError() << std::endl;
        return {};
    }
    // An empty chunk would re-queue itself without end when looped.
    if (chunk->alen == 0)
    {
        std::cerr << "Error when loading sound from file: " << path << ": no audio data" << std::endl;
        Mix_FreeChunk(chunk);
        return {};
    }
    SoundHandle sound{mNextSoundId++};
    mSounds.emplace(sound.mId, chunk);
    return sound;
}

void SdlSoundSystem::ReleaseSound(SoundHandle sound)
{
    auto it = mSounds.find(sound.mId);
    if (it == mSounds.end())
        return;
    for (int i = 0; i < mNumChannels; ++i)
        if (mChannels[i].mbInUse && mChannels[i].mSound == sound)
            Halt(i);
    Mix_FreeChunk(it->second);
    mSounds.erase(it);
}

ChannelHandle SdlSoundSystem::PlaySound(SoundHandle sound, bool paused)
{
    auto it = mSounds.find(sound.mId);
    if (it == mSounds.end())
        return {};
    int index = 0;
    while (index < mNumChannels && IsBusy(index))
        ++index;
    if (index == mNumChannels)
        return {};

    Channel& channel = mChannels[index];
    channel.mLoopsLeft.store(0);
    channel.mChunk.store(it->second);
    ++channel.mGeneration;
    channel.mSound = sound;
    channel.mbInUse = true;
    channel.mbStarted = false;
    channel.mbPaused = paused;
    Mix_Volume(index, MIX_MAX_VOLUME);
    if (!paused && !Start(index))
        return {};
    return {index, channel.mGeneration};
}

void SdlSoundSystem::SetVolume(ChannelHandle handle, float volume)
{
    int index = Find(handle);
    if (index < 0)
        return;
    // NaN must not reach the mixer as an undefined int.
    float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(index, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlSoundSystem::SetPaused(ChannelHandle handle, bool paused)
{
    int index = Find(handle);
    if (index < 0)
        return;
    Channel& channel = mChannels[index];
    if (channel.mbPaused == paused)
        return;
    channel.mbPaused = paused;
    if (!channel.mbStarted)
    {
        if (!paused)
            Start(index);
        return;
    }
    if (paused)
        Mix_Pause(index);
    else
        Mix_Resume(index);
}

void SdlSoundSystem::SetLoopCount(ChannelHandle handle, int loopCount)
{
    int index = Find(handle);
    if (index < 0)
        return;
    mChannels[index].mLoopsLeft.store(loopCount < 0 ? -1 : loopCount);
}

void SdlSoundSystem::Stop(ChannelHandle handle)
{
    int index = Find(handle);
    if (index >= 0)
        Halt(index);
}

bool SdlSoundSystem::IsPlaying(ChannelHandle handle) const
{
    return Find(handle) >= 0;
}

bool SdlSoundSystem::IsBusy(int index) const
{
    const Channel& channel = mChannels[index];
    if (!channel.mbInUse)
        return false;
    // A pass still to come counts before the mixer's own state: between two passes the mixer briefly
    // reports the channel idle.
    return !channel.mbStarted || channel.mLoopsLeft.load() != 0 || Mix_Playing(index) != 0;
}

int SdlSoundSystem::Find(ChannelHandle handle) const
{
    if (handle.mIndex < 0 || handle.mIndex >= mNumChannels)
        return -1;
    if (mChannels[handle.mIndex].mGeneration != handle.mGeneration || !IsBusy(handle.mIndex))
        return -1;
    return handle.mIndex;
}

bool SdlSoundSystem::Start(int index)
{
    Channel& channel = mChannels[index];
    if (Mix_PlayChannel(index, channel.mChunk.load(), 0) < 0)
    {
        std::cerr << "Could not play sound: " << Mix_GetError() << std::endl;
        channel.mLoopsLeft.store(0);
        channel.mbInUse = false;
        return false;
    }
    channel.mbStarted = true;
    return true;
}

void SdlSoundSystem::Halt(int index)
{
    Channel& channel = mChannels[index];
    channel.mLoopsLeft.store(0);
    if (channel.mbStarted)
        Mix_HaltChannel(index);
    channel.mbInUse = false;
    channel.mbStarted = false;
    channel.mChunk.store(nullptr);
}
