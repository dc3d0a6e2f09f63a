#pragma once

#include <string>
#include <sys/stat.h>

// A loaded resource, named by its path exactly as written; the file status taken at load time drives hot
// reload.
class IResource
{
public:
    explicit IResource(const std::string& name);
    virtual ~IResource() = default;
    virtual std::string GetName() const;
    virtual void SetName(const std::string& name);
    virtual struct stat GetStat() const;

    // Takes the file's status again, so a reload is not repeated at the next check.
    void RefreshStat();

    std::string mName;
    struct stat mStat;

protected:
    // Releases the payload through the importer of the name's kind, but only while this very handle is the
    // one registered under the name: an unregistered handle of the same name must not free another's payload.
    void ReleaseIfRegistered();
};
