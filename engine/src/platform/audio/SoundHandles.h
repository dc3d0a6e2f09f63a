#pragma once

#include <cstdint>

// A sound created by an ISoundSystem. Id 0 is "no sound".
struct SoundHandle
{
    std::uint32_t mId = 0;

    explicit operator bool() const { return mId != 0; }
    bool operator==(const SoundHandle&) const = default;
};

// One play of a sound on one channel. A channel is reused for later plays; the generation tells this
// play from those, so a handle kept past its play controls nothing and reports not playing.
struct ChannelHandle
{
    int mIndex = -1;
    std::uint32_t mGeneration = 0;

    explicit operator bool() const { return mIndex >= 0; }
    bool operator==(const ChannelHandle&) const = default;
};
