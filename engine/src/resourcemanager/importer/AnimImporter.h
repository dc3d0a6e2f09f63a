#pragma once

#include "resourcemanager/importer/Importer.h"

// Skeleton folder texts. The skeleton runtime is not part of the engine yet, so none load.
class AnimImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
