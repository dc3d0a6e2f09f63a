#pragma once

#include "resourcemanager/importer/Importer.h"

// Loads every direct entry of a folder through the manager; sub-folders recurse the same way.
class FolderImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
