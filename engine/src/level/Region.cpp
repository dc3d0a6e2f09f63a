/*
 * Reads a region's JSON file and registers the rectangle it describes in mAreas. Load checks the
 * names, gets the path from PathOf, parses the text, then reads the area into locals; a stage that
 * fails returns null and leaves the map as it was. The map owns its areas, and the destructor
 * deletes them.
 */
#include "level/Region.h"

#include "GameClass.h"
#include "level/GameStateManager.h"
#include "platform/os/FileRead.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <nlohmann/json.hpp>

Region::~Region()
{
    for (auto& [name, area] : mAreas)
        delete area;
}

std::string Region::PathOf(const std::string& regionName, const std::string& spaceName)
{
    // Level "Cave", region "Top" and space "Main" give
    // "../Resources/Levels/Regions/Cave/TopMain.json", or
    // "../Resources/Levels/temp/Cave/Regions/TopMain.json" with the flag set. Names are not
    // checked here.
    const std::string folder = (*GameClass::GetInstance())->mbRegionsFromTemp
                                   ? "../Resources/Levels/temp/" + CurrentLevelName + "/Regions/"
                                   : "../Resources/Levels/Regions/" + CurrentLevelName + "/";
    return folder + regionName + spaceName + ".json";
}

nlohmann::json Region::Load(const std::string& regionName, const std::string& spaceName)
{
    // The file name joins two names, so the joined one is checked too ("a/" + ".." would climb out).
    if (!CheckSafeName(CurrentLevelName, "level") || !CheckSafeName(regionName, "region") ||
        !CheckSafeName(spaceName, "space") || !CheckSafeName(regionName + spaceName, "region file"))
        return nullptr;
    const std::string path = PathOf(regionName, spaceName);
    std::string text;
    if (!ReadFileOrReport(path, text))
        return nullptr;
    nlohmann::json region;
    if (!ReadRecord(path, [&] { region = nlohmann::json::parse(text); }))
        return nullptr;
    // An empty document such as {} or [] counts as a region without an area, so it returns before
    // the member reads below.
    if (region.is_null() || ((region.is_object() || region.is_array()) && region.empty()))
        return region;

    std::string name;
    Vec2 first;
    Vec2 last;
    const bool ok = ReadRecord(path,
                               [&]
                               {
                                   const nlohmann::json& area = Member(region, "AreaData");
                                   name = Member(area, "name").get<std::string>();
                                   // A "default" area needs no corners in the file.
                                   if (name == "default")
                                       return;
                                   const nlohmann::json& a = Member(area, "first");
                                   const nlohmann::json& b = Member(area, "last");
                                   first.y = ReadFloat(a, "y");
                                   first.x = ReadFloat(a, "x");
                                   last.y = ReadFloat(b, "y");
                                   last.x = ReadFloat(b, "x");
                               });
    if (!ok)
        return nullptr;
    // The first area of a name stays. The lookup comes before new because emplace would not keep a
    // duplicate's pointer, which would then leak.
    if (name != "default" && mAreas.find(name) == mAreas.end())
        mAreas.emplace(name, new RegionArea(name, first, last));
    return region;
}
