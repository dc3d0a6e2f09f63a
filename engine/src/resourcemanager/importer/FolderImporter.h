#pragma once

#include "resourcemanager/importer/Importer.h"

#include <filesystem>
#include <vector>

// Loads every direct entry of a folder through the manager; sub-folders recurse the same way. A folder that
// is already being walked (a link back up the tree) is reported and not entered again.
class FolderImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;

private:
    // The folders of the walk under way, outermost first, by their canonical paths.
    std::vector<std::filesystem::path> mOpen;
};
