#pragma once

#include "resourcemanager/importer/Importer.h"

#include <string>

// Skeleton folder texts ("anim"): one line naming the atlas and one naming the skeleton JSON, both relative
// to the text's own folder. The payload is a SpineData.
class AnimImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;

    // 0 with both paths set, -1 (reported on stdout) when the text cannot be read or lacks one of them.
    static int FindSpineFiles(const std::string& textPath, std::string& atlas, std::string& json);
};
