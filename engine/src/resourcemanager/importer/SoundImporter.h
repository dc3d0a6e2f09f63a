#pragma once

#include "resourcemanager/importer/Importer.h"

// WAV, OGG and MP3 files, created through the sound system of the audio manager.
class SoundImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
