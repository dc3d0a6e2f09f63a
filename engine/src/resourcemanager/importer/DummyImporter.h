#pragma once

#include "resourcemanager/importer/Importer.h"

// Paths of no known kind: nothing is loaded. A sound, picture or font in a format the game does not read
// (".oga", ".jpeg", ".PNG") is reported, so it is not lost without a word; other files (notes, atlases,
// skeleton JSON beside their pages) pass silently.
class DummyImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
