/*
 * Passes volume, looping and pause to the sound system for the slot's current channel and records
 * what was applied; without a channel or a system the setters change nothing, not even the
 * recorded values, and IsPlaying is false.
 */
#include "audio/ChannelSlot.h"

#include "platform/audio/ISoundSystem.h"

#include <algorithm>

void ChannelSlot::SetVolume(float volume)
{
    if (!HasChannel() || mSystem == nullptr)
        return;
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    mSystem->SetVolume(mChannel, mVolume);
}

void ChannelSlot::SetLooping(bool looping)
{
    if (!HasChannel() || mSystem == nullptr)
        return;
    mbChannelLooping = looping;
    mSystem->SetLoopCount(mChannel, looping ? -1 : 0);
}

void ChannelSlot::SetPaused(bool paused)
{
    if (!HasChannel() || mSystem == nullptr)
        return;
    mbChannelPaused = paused;
    mSystem->SetPaused(mChannel, paused);
}

bool ChannelSlot::IsPlaying() const
{
    return HasChannel() && mSystem != nullptr && mSystem->IsPlaying(mChannel);
}
