#pragma once

#include "IBase.h"
#include "Singleton.h"

class ISystem;

// Sound for the whole game. Until the sound layer is wired in there is no sound system, and then every
// operation below does nothing: the game runs silently.
class AudioManager : public IBase
{
public:
    TypeNode* RegisterType() override;
    ~AudioManager() override = default;
    static AudioManager** GetInstance() { return SingletonAddress<AudioManager>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Creates the sound system with mChannelCount channels; false leaves the game silent.
    bool SetUp();
    // Re-applies every emitter's volume, loop and pause and starts the music emitters flagged to play.
    void StartEmitters();
    // Once per frame: the sound system's update and the emitters' volumes.
    void Update();
    // Stops every busy channel and frees all slots.
    void StopAll();
    // After a pause: StartEmitters, each emitter's channel volume, then the sound system's update.
    void Resume();
    // Releases the sound system (before ReleaseChannels at shutdown).
    void ReleaseSystem();
    void ReleaseChannels();

    bool HasSystem() const { return false; }

    int mChannelCount = 100;
    float mMusicVolume = 0.5f;
    float mEffectsVolume = 0.5f;
    float mMasterVolume = 0.5f;
};
