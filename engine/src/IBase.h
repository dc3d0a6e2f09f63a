#pragma once

#include <string>

struct TypeNode;

// Root of the engine's objects: a name and an id drawn from one process-wide counter.
class IBase
{
public:
    IBase();
    // Copies keep the source's id (components copied for the editor rely on it).
    IBase(const IBase& other) = default;
    IBase& operator=(const IBase& other) = default;

    virtual TypeNode* RegisterType();
    virtual ~IBase() = default;

    std::string mName;
    int mId = 0;

    // The shared counter; plain int, main thread only.
    static int sIdCounter;
};
