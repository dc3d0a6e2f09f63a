#pragma once

#include "IBase.h"
#include "Singleton.h"
#include "audio/ChannelSlot.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class ISoundSystem;
class ISystem;
class SoundEmitter;
class SoundListener;
struct Sound;

// The one place where the game talks to the sound system: the registered sounds, the emitters and
// listeners, the three volume factors and a fixed pool of channel slots split into music and effects.
// Without a sound system every operation does nothing and the game runs silent. Main thread only.
class AudioManager : public IBase
{
public:
    AudioManager();
    TypeNode* RegisterType() override;
    ~AudioManager() override;
    virtual void* InstanceAddress();
    virtual ISystem* AsSystem() { return nullptr; }

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    static AudioManager** GetInstance();
    // The manager when one exists; never creates it.
    static AudioManager* Existing();

    // Opens the platform's sound system, or the given one, with 100 channels and builds the slot pool.
    // False when it cannot open: the manager then keeps no system. The caller runs StartEmitters next.
    bool SetUp();
    bool SetUp(std::unique_ptr<ISoundSystem> system);
    bool HasSystem() const { return mSystem != nullptr; }

    void AddSound(Sound* sound);
    // Forgets the record; emitters that held it let go of it (and take it back if it is added again).
    void RemoveSound(Sound* sound);
    // First or last registered sound with the path; null when none.
    Sound* FindFirstSound(const std::string& path) const;
    Sound* FindLastSound(const std::string& path) const;

    // A free slot of the pool for effects (sfx) or music, or null.
    ChannelSlot* AcquireChannel(bool sfx);
    // Plays the sound on a new slot, silent (volume 0) and once; the caller sets the volume.
    ChannelSlot* Play(Sound* sound, bool sfx, bool paused);
    // Stops the slot's channel and returns it to the free list of its pool.
    void Stop(ChannelSlot* slot, bool sfx);

    // Once per frame: the sound system's update, every emitter's volume, and the return of finished slots.
    void Update();
    // Stops every busy channel and frees every slot.
    void StopAll();
    // Re-applies every emitter's volume, loop and pause and starts the music emitters flagged to play.
    void StartEmitters();
    // After a pause: StartEmitters, each emitter's channel at volume x music x master, one update.
    void Resume();
    // Releases the sound system and the pool (shutdown).
    void ReleaseSystem();
    void ReleaseChannels();

    // The factor of the distance d from a listener: 1 inside its inner limit, 0 beyond its outer one.
    static float DistanceFactor(float distance, const SoundListener& listener);

    std::unique_ptr<ISoundSystem> mSystem;
    int mSoundCount = 0;
    int mChannelCount = 100;
    std::vector<Sound*> mSounds;
    std::vector<std::string> mSoundNames;
    std::list<SoundEmitter*> mEmitters;
    std::list<SoundListener*> mListeners;
    // Written directly by the menus; nothing clamps them.
    float mMusicVolume = 0.5f;
    float mSfxVolume = 0.5f;
    float mMasterVolume = 0.5f;
    std::unique_ptr<ChannelSlot[]> mSlots;
    std::list<ChannelSlot*> mFreeMusicSlots;
    std::list<ChannelSlot*> mBusyMusicSlots;
    std::list<ChannelSlot*> mFreeSfxSlots;
    std::list<ChannelSlot*> mBusySfxSlots;

private:
    // Back to a free list: the holder loses it.
    static void Release(ChannelSlot& slot);
    void ReclaimFinished(std::list<ChannelSlot*>& busy, std::list<ChannelSlot*>& free);
    float EmitterVolume(const SoundEmitter& emitter) const;
};
