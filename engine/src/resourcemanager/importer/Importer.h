#pragma once

#include <string>

class IResource;

// Loads and releases the files of one resource kind. Importers hold no state.
class Importer
{
public:
    virtual ~Importer() = default;
    // Loads into existing when given (a reload) and returns it; otherwise returns a new handle named by the
    // path, or null. count is written only when given.
    virtual IResource* Import(IResource* existing, const std::string& path, int* count) = 0;
    // Releases the payload of the handle registered under the path; the handle itself stays.
    virtual void Unload(const std::string& path) = 0;
};
