#pragma once

#include "platform/audio/SoundHandles.h"

#include <cstdint>

class ISoundSystem;
class SoundEmitter;

// One entry of the audio manager's channel pool. The channel is that of the last sound played on the slot;
// it stays after the slot is returned, until a new sound is played on it.
struct ChannelSlot
{
    // Volume clamped to 0..1 and applied; nothing without a channel.
    void SetVolume(float volume);
    // Loops forever or ends after the current pass; recorded.
    void SetLooping(bool looping);
    void SetPaused(bool paused);
    bool HasChannel() const { return static_cast<bool>(mChannel); }
    bool IsPlaying() const;

    ChannelHandle mChannel;
    float mVolume = 1.0f;
    bool mbChannelLooping = false;
    bool mbChannelPaused = true;

    // Who holds the slot now. Every hand-out and every return counts one generation, so an emitter that
    // kept the slot from an earlier hand-out no longer reaches the sound of whoever has it now.
    SoundEmitter* mOwner = nullptr;
    std::uint32_t mGeneration = 0;

    ISoundSystem* mSystem = nullptr;
};
