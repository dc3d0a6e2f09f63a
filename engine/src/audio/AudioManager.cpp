#include "audio/AudioManager.h"

#include "TypeRegistry.h"

TypeNode* AudioManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<AudioManager>().c_str(), TypeName<IBase>().c_str());
}

// No sound system exists yet, so there is nothing to create, play, stop or release.
bool AudioManager::SetUp()
{
    return false;
}

void AudioManager::StartEmitters() {}

void AudioManager::Update() {}

void AudioManager::StopAll() {}

void AudioManager::Resume()
{
    StartEmitters();
}

void AudioManager::ReleaseSystem() {}

void AudioManager::ReleaseChannels() {}
