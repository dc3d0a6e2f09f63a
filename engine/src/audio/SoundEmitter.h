#pragma once

#include "IComp.h"

#include <cstdint>
#include <string>

struct ChannelSlot;
struct Sound;

// Plays one registered sound on a channel slot of the audio manager, as music or as an effect, at its own
// volume; its position is its object's. Emitters made by the factory are in the manager's list; clones are
// not, so they are neither updated nor started.
class SoundEmitter : public TComp<SoundEmitter, IComp>
{
public:
    // Volume and slots kept by the audio manager.
    static constexpr ComponentCategory kCategory = ComponentCategory::Sound;
    SoundEmitter();
    ~SoundEmitter() override;
    SoundEmitter& operator=(const SoundEmitter&) = delete;

    void Initialize() override;
    bool Edit() override;
    IComp* Clone() override;
    // The sound is the custom key "cue"; "play" is not copied (a copy never starts on its own).
    const IFieldTable* GetFieldTable() const override;

    // Plays the sound on a new slot, looping forever when asked; the previous slot plays on.
    void Play(bool loop);
    // Switches to the first registered sound with the path, stopping the current slot; nothing for the
    // current path or one that no sound has.
    void SetSound(const std::string& path);
    void Stop();

    // The slot while it is still this emitter's (not taken back or handed to another), else null.
    ChannelSlot* GetSlot() const;
    // Whether a slot was ever handed to it since the last pool release, even one taken back since.
    bool HoldsSlot() const { return mSlot != nullptr; }
    // Makes the slot this emitter's (null lets go).
    void TakeSlot(ChannelSlot* slot);
    // The path the emitter plays: its sound's, or that of a sound unloaded under it.
    std::string SoundPath() const;

    // Every emitter, clones included, lets go of an unloaded sound, and takes back a re-added one of the
    // same path; DropSlots forgets every slot before the pool is freed.
    static void ForgetSound(const Sound* sound);
    static void RelinkSound(Sound* sound);
    static void DropSlots();

    float volume = 1.0f;
    bool isLooping = false;
    bool isPaused = false;
    bool play = false;
    Sound* mSound = nullptr;
    bool sfx = false;

private:
    // Clones: the copied fields, no slot, play false, not in the manager's list.
    SoundEmitter(const SoundEmitter& other);
    friend class TComp<SoundEmitter, IComp>;
    friend struct SoundEmitterFields;

    ChannelSlot* mSlot = nullptr;
    std::uint32_t mSlotGeneration = 0;
    std::string mUnloadedPath;
};
