#pragma once

#include "Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class ISystem;

// The largest vertex and index counts one frame's batch of each skeleton file reached, kept across runs in
// the budgets file named by SPINE_DATA, so batches are made big enough up front.
class SpineDataSaver
{
public:
    // Counts read from the file are clamped to this.
    static constexpr std::int32_t kMaxCount = 1000000;

    SpineDataSaver();
    // Saves the table.
    virtual ~SpineDataSaver();
    SpineDataSaver(const SpineDataSaver&) = delete;
    SpineDataSaver& operator=(const SpineDataSaver&) = delete;

    static SpineDataSaver** GetInstance() { return SingletonAddress<SpineDataSaver>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Replaces the table with the file's entries. A missing file gives an empty table silently; a file that
    // is not JSON, not an array or not a regular file is reported in one line, gives an empty table and is
    // marked refused; bad entries are skipped.
    void Load();
    // Writes the table (null when empty) through the atomic writer; nothing without a SPINE_DATA path, and
    // nothing over a file that Load refused (not a budgets file, or not a readable file).
    void Save() const;

    // (0, 0) for a name not in the table.
    void GetData(const std::string& name, std::int32_t& maxVertices, std::int32_t& maxIndices) const;
    // Enters the name, or raises each stored count that the new one exceeds.
    void Raise(const std::string& name, unsigned vertices, unsigned indices);

    std::map<std::string, std::pair<std::int32_t, std::int32_t>> mData;
    bool mbRefused = false;
};
