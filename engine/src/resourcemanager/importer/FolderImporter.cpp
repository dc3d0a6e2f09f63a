#include "resourcemanager/importer/FolderImporter.h"

#include "resourcemanager/ActualResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace
{
// Entry paths in listing order; a path that is not a readable directory has none.
std::vector<std::string> EntryPaths(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return paths;
    const bool endsInSeparator = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        paths.push_back(folder + (endsInSeparator ? "" : "/") + it->path().filename().string());
    }
    return paths;
}
} // namespace

IResource* FolderImporter::Import(IResource*, const std::string& path, int* count)
{
    if (count != nullptr)
        *count = 0;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error)
        return nullptr; // no folder there: nothing to load, as before
    if (std::find(mOpen.begin(), mOpen.end(), canonical) != mOpen.end())
    {
        std::cerr << path << ": folder " << canonical.string()
                  << " is already being loaded; not entered again" << std::endl;
        return nullptr;
    }
    mOpen.push_back(canonical);
    ActualResourceManager* manager = *ActualResourceManager::GetInstance();
    // Entries that are loaded already reload into their handles inside Load, so nothing that holds one
    // (a sprite, an atlas page) is left with a deleted handle.
    for (const std::string& entry : EntryPaths(path))
    {
        int entryCount = 0;
        manager->Load(&entryCount, entry);
        if (count != nullptr)
            *count += entryCount;
    }
    mOpen.pop_back();
    return nullptr;
}

void FolderImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = *ActualResourceManager::GetInstance();
    for (const std::string& entry : EntryPaths(path))
        manager->Unload(entry);
}
