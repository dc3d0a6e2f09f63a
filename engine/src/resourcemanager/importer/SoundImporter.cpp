#include "resourcemanager/importer/SoundImporter.h"

#include "audio/AudioManager.h"
#include "platform/audio/ISoundSystem.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Sound.h"

IResource* SoundImporter::Import(IResource* existing, const std::string& path, int*)
{
    auto* handle =
        existing != nullptr ? static_cast<TResource<Sound>*>(existing) : new TResource<Sound>(path);
    auto* record = new Sound();
    record->mPath = path;
    AudioManager* audio = AudioManager::Existing();
    if (audio != nullptr && audio->HasSystem())
        record->mSound = audio->mSystem->CreateSound(path);
    if (!record->mSound)
    {
        // Without a sound system, or for a file it cannot decode, nothing is registered; a handle made
        // here is freed too, since nobody owns it.
        delete record;
        handle->mPayload = nullptr;
        if (handle != existing)
            delete handle;
        return nullptr;
    }
    handle->mPayload = record;
    audio->AddSound(record);
    return handle;
}

void SoundImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = ActualResourceManager::Existing();
    auto* handle = manager != nullptr ? static_cast<TResource<Sound>*>(manager->FindResource(path)) : nullptr;
    if (handle == nullptr || handle->mPayload == nullptr)
        return;
    Sound* record = handle->mPayload;
    // The record leaves the audio manager's lists even when the sound system is already gone, so nothing
    // there points at it once it is freed.
    if (AudioManager* audio = AudioManager::Existing())
    {
        if (audio->HasSystem() && record->mSound)
            audio->mSystem->ReleaseSound(record->mSound);
        audio->RemoveSound(record);
    }
    delete record;
    handle->mPayload = nullptr;
}
