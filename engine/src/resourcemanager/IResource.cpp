/*
 * Keeps a resource's path with the last file status that could be read, and releases its payload
 * only if the manager still maps that path to this object.
 */
#include "resourcemanager/IResource.h"

#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/importer/Importer.h"

#include <cstring>

IResource::IResource(const std::string& name) : mName(name)
{
    // A path that cannot be read at construction leaves this zeroed record in place.
    std::memset(&mStat, 0, sizeof(mStat));
    if (mName != "Dummy")
        RefreshStat();
}

std::string IResource::GetName() const
{
    return mName;
}

void IResource::SetName(const std::string& name)
{
    mName = name;
}

struct stat IResource::GetStat() const
{
    return mStat;
}

void IResource::RefreshStat()
{
    // A file that cannot be read keeps the record it had.
    struct stat now;
    if (stat(mName.c_str(), &now) == 0)
        mStat = now;
}

void IResource::ReleaseIfRegistered()
{
    // Existing, not GetInstance: a handle destroyed after the manager must not create a new one.
    ActualResourceManager* manager = ActualResourceManager::Existing();
    if (manager == nullptr || manager->FindResource(mName) != this)
        return;
    manager->GetImporter(ActualResourceManager::GetResourceType(mName))->Unload(mName);
}
