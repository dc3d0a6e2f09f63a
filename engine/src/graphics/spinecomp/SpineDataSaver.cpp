/*
 * Keeps a table from skeleton file name to the largest batch sizes seen, loaded on construction
 * and written back on destruction. Between the two, GetData answers from memory and Raise only
 * ever increases an entry. A refused file sets mbRefused, which makes Save do nothing until a
 * later Load clears it.
 */
#include "graphics/spinecomp/SpineDataSaver.h"

#include "Config.h"
#include "platform/os/FileRead.h"
#include "serializer/AtomicWrite.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
// Returns false for a missing or non-numeric value and then leaves out as it was.
bool ReadCount(const nlohmann::json& entry, const char* key, std::int32_t& out)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number())
        return false;
    const double value = found->get<double>();
    if (value != value) // NaN cannot come from JSON text, but stay safe
        return false;
    // Clamped while still a double, since converting an out-of-range double to an integer is
    // undefined. So -5 gives 0, 2.7 gives 2 and 5000000 gives 1000000.
    out = static_cast<std::int32_t>(std::clamp(value, 0.0, static_cast<double>(SpineDataSaver::kMaxCount)));
    return true;
}

// The limit is applied before the conversion, so a huge unsigned count cannot turn negative.
std::int32_t Clamped(unsigned count)
{
    return static_cast<std::int32_t>(std::min<unsigned>(count, SpineDataSaver::kMaxCount));
}
} // namespace

SpineDataSaver::SpineDataSaver()
{
    Load();
}

SpineDataSaver::~SpineDataSaver()
{
    Save();
}

void SpineDataSaver::Load()
{
    // Table and flag are both reset first, so Load can be repeated and an early return leaves an
    // empty table.
    mData.clear();
    mbRefused = false;
    if (SPINE_DATA.empty())
        return;
    std::string text;
    std::string reason;
    const FileStatus status = ReadFileBytes(SPINE_DATA, text, reason);
    // Not marked as refused, so Save may create the file.
    if (status == FileStatus::Missing)
        return;
    // A file refused here is someone else's (a level the configuration named by mistake): it is never
    // written over.
    if (status == FileStatus::Refused)
    {
        mbRefused = true;
        std::cerr << "Skeleton budgets file " << SPINE_DATA << ": " << reason
                  << "; starting with no budgets and leaving it as it is" << std::endl;
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !(root.is_array() || root.is_null()))
    {
        mbRefused = true;
        std::cerr << "Skeleton budgets file " << SPINE_DATA
                  << " is not a JSON array; starting with no budgets and leaving the file as it is"
                  << std::endl;
        return;
    }
    // Save writes null for an empty table, so this is a valid file without entries.
    if (root.is_null())
        return;
    int skipped = 0;
    for (const nlohmann::json& entry : root)
    {
        std::int32_t vertices = 0;
        std::int32_t indices = 0;
        // The checks run left to right: the entry must be an object before its keys are looked up.
        const bool valid = entry.is_object() && entry.contains("mFilename") &&
                           entry["mFilename"].is_string() && ReadCount(entry, "mMaxVertices", vertices) &&
                           ReadCount(entry, "mMaxIndices", indices);
        if (!valid)
        {
            ++skipped;
            continue;
        }
        // A later duplicate wins.
        mData[entry["mFilename"].get<std::string>()] = {vertices, indices};
    }
    if (skipped > 0)
        std::cerr << "Skeleton budgets file " << SPINE_DATA << ": skipped " << skipped << " invalid entries"
                  << std::endl;
}

void SpineDataSaver::Save() const
{
    if (SPINE_DATA.empty() || mbRefused)
        return;
    nlohmann::json root; // null when the table is empty
    // The first push_back turns the null value into an array.
    for (const auto& [name, counts] : mData)
        root.push_back({{"mFilename", name}, {"mMaxVertices", counts.first}, {"mMaxIndices", counts.second}});
    WriteJsonAtomic(SPINE_DATA, root);
}

void SpineDataSaver::GetData(const std::string& name, std::int32_t& maxVertices,
                             std::int32_t& maxIndices) const
{
    const auto found = mData.find(name);
    if (found == mData.end())
    {
        maxVertices = 0;
        maxIndices = 0;
        return;
    }
    maxVertices = found->second.first;
    maxIndices = found->second.second;
}

// The two counts rise independently: a stored 100 and 300 raised with 80 and 400 becomes 100 and
// 400. The result may thus combine two different batches.
void SpineDataSaver::Raise(const std::string& name, unsigned vertices, unsigned indices)
{
    const auto found = mData.find(name);
    if (found == mData.end())
    {
        mData[name] = {Clamped(vertices), Clamped(indices)};
        return;
    }
    if (vertices > static_cast<unsigned>(found->second.first))
        found->second.first = Clamped(vertices);
    if (indices > static_cast<unsigned>(found->second.second))
        found->second.second = Clamped(indices);
}
