#include "resourcemanager/importer/SoundImporter.h"

#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Sound.h"

IResource* SoundImporter::Import(IResource* existing, const std::string& path, int*)
{
    auto* handle =
        existing != nullptr ? static_cast<TResource<Sound>*>(existing) : new TResource<Sound>(path);
    handle->mPayload = new Sound();
    // Sounds are created through the audio manager's sound system; until the manager keeps its sound list
    // there is never one, so nothing loads. The record and a handle made here are freed: nobody owns them.
    delete handle->mPayload;
    handle->mPayload = nullptr;
    if (handle != existing)
        delete handle;
    return nullptr;
}

void SoundImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = ActualResourceManager::Existing();
    auto* handle = manager != nullptr ? static_cast<TResource<Sound>*>(manager->FindResource(path)) : nullptr;
    if (handle == nullptr || handle->mPayload == nullptr)
        return;
    delete handle->mPayload;
    handle->mPayload = nullptr;
}
