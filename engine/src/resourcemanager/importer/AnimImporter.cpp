#include "resourcemanager/importer/AnimImporter.h"

#include <iostream>

IResource* AnimImporter::Import(IResource*, const std::string& path, int*)
{
    std::cerr << "Skeleton folders cannot be loaded yet: " << path << std::endl;
    return nullptr;
}

void AnimImporter::Unload(const std::string&) {}
