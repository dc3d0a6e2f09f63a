#pragma once

#include "platform/audio/SoundHandles.h"

#include <memory>
#include <string>

// The sound library the audio manager and the sound importer talk to. Shaped like the calls they make:
// create, init with a channel count, create and release sounds, play (possibly paused) on a free channel,
// and control a channel through its handle. Results of channel calls are not reported: a stale or empty
// handle is simply ignored, as is an empty sound handle.
class ISoundSystem
{
public:
    virtual ~ISoundSystem() = default;

    // Opens the output with numChannels channels. False (after one line on stderr) when no audio device
    // can be opened; the caller then releases the system and runs silent.
    virtual bool Init(int numChannels) = 0;
    // Stops every channel, frees every sound and closes the output. Safe to call more than once.
    virtual void Release() = 0;
    // Pumps the library once per frame.
    virtual void Update() = 0;

    // Decodes a WAV, OGG or MP3 file. An empty handle (after one line on stderr) when the file is missing
    // or cannot be decoded, or when the system is not initialised.
    virtual SoundHandle CreateSound(const std::string& path) = 0;
    // Stops the channels that play the sound, then frees it.
    virtual void ReleaseSound(SoundHandle sound) = 0;

    // Plays the sound once on a free channel, at the channel's full volume unless changed. A paused play
    // holds its channel and starts from the beginning when resumed. An empty handle when the sound is
    // unknown or every channel is busy; nothing playing is ever cut off for a new play.
    virtual ChannelHandle PlaySound(SoundHandle sound, bool paused) = 0;
    // Volume 0..1 (clamped).
    virtual void SetVolume(ChannelHandle channel, float volume) = 0;
    virtual void SetPaused(ChannelHandle channel, bool paused) = 0;
    // Passes still to come after the current one: -1 forever, 0 none (the current pass ends the play).
    // May change while the channel plays.
    virtual void SetLoopCount(ChannelHandle channel, int loopCount) = 0;
    virtual void Stop(ChannelHandle channel) = 0;
    // True from PlaySound until the last pass ends or Stop; paused plays count as playing. False for an
    // empty or stale handle.
    virtual bool IsPlaying(ChannelHandle channel) const = 0;
};

// The platform's sound system (SDL_mixer), not yet initialised.
std::unique_ptr<ISoundSystem> CreateSoundSystem();
