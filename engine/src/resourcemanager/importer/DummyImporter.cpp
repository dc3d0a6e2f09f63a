#include "resourcemanager/importer/DummyImporter.h"

IResource* DummyImporter::Import(IResource*, const std::string&, int*)
{
    return nullptr;
}

void DummyImporter::Unload(const std::string&) {}
