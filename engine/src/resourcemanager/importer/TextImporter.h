#pragma once

#include "resourcemanager/importer/Importer.h"

// TrueType fonts: glyphs 0 to 127 rendered at 100 pixels, one texture each.
class TextImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
