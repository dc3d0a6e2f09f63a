/*
 * Keeps the hero's status between states: it counts down a debuff and saves the list of pick-up
 * names through a field table with its own read, write and copy functions.
 */
#include "playerlogic/PlayerInfo.h"

#include "GameLookup.h"
#include "serializer/FieldTable.h"

void PlayerInfo::Initialize()
{
    mEnemyKills = 0;
    mbSpinActive = false;
}

void PlayerInfo::Update()
{
    if (!mbDebuffed)
        return;
    // Time is counted only while debuffed and set to 0 at the end, so the next debuff starts with
    // its full duration.
    mDebuffTimer += FrameTime();
    if (mDebuffTimer >= mDebuffDuration)
    {
        mbDebuffed = false;
        mDebuffTimer = 0.0f;
    }
}

void PlayerInfo::Shutdown()
{
    Pickable_objects.clear();
    ILogic::Shutdown();
}

namespace
{
void ReadPickUps(PlayerInfo& info, const nlohmann::json& record)
{
    if (!record.contains("Pickable_objects"))
        return;
    const nlohmann::json& names = Member(record, "Pickable_objects");
    // Collected apart from the object, so a wrong element throws before the old list is touched. A
    // null record gives an empty list.
    std::vector<std::string> read;
    if (!names.is_null())
    {
        if (!names.is_array())
            throw nlohmann::json::type_error::create(
                302, "type must be array, but is " + std::string(names.type_name()), &names);
        for (const nlohmann::json& name : names)
            read.push_back(name.get<std::string>());
    }
    info.Pickable_objects = std::move(read);
}

void WritePickUps(const PlayerInfo& info, nlohmann::json& record)
{
    nlohmann::json& names = record["Pickable_objects"];
    // push_back turns null into an array, so an empty list is written as null, which ReadPickUps
    // accepts.
    names = nullptr;
    for (const std::string& name : info.Pickable_objects)
        names.push_back(name);
}

void CopyPickUps(PlayerInfo& to, const PlayerInfo& from)
{
    to.Pickable_objects = from.Pickable_objects;
}
} // namespace

const IFieldTable* PlayerInfo::GetFieldTable() const
{
    using F = Field<PlayerInfo>;
    static const FieldTable<PlayerInfo> table{
        F::Custom("Pickable_objects", &ReadPickUps, &WritePickUps, &CopyPickUps).Hidden(),
    };
    return &table;
}
