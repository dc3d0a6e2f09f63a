#pragma once

#include "resourcemanager/importer/Importer.h"

// Paths of no known kind: nothing is loaded.
class DummyImporter : public Importer
{
public:
    IResource* Import(IResource* existing, const std::string& path, int* count) override;
    void Unload(const std::string& path) override;
};
