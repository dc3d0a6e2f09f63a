#pragma once

#include "Singleton.h"
#include "math/Vec2.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

class ISystem;

// A named rectangle of the world, between two opposite corners.
struct RegionArea
{
    RegionArea(std::string name, const Vec2& first, const Vec2& last)
        : mName(std::move(name)), mFirst(first), mLast(last)
    {
    }
    std::string mName;
    Vec2 mFirst;
    Vec2 mLast;
};

// The registry of named areas, filled from the region files that older levels list for their spaces. Region
// files are only read, from the shipped "../Resources/Levels" tree. Areas accumulate until the process ends.
class Region
{
public:
    virtual ~Region();
    static Region** GetInstance() { return SingletonAddress<Region>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // The region file's JSON, its area registered unless named "default" or already known. A missing,
    // malformed or wrongly typed file, or an unsafe name, gives null (the last two reported on stderr).
    nlohmann::json Load(const std::string& regionName, const std::string& spaceName);
    // The file of a region of a space in the current level, from the temporary folder after a reset.
    static std::string PathOf(const std::string& regionName, const std::string& spaceName);

    std::map<std::string, RegionArea*> mAreas;
};
