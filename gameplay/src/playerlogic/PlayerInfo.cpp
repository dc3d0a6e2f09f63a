#include "playerlogic/PlayerInfo.h"

#include "GameLookup.h"
#include "serializer/JsonRead.h"

#include <nlohmann/json.hpp>

void PlayerInfo::Initialize()
{
    mEnemyKills = 0;
    mbSpinActive = false;
}

void PlayerInfo::Update()
{
    if (!mbDebuffed)
        return;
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

bool PlayerInfo::Edit()
{
    if (BeginEditHeader("PlayerInfo") == HeaderState::Open)
        EndEditHeader();
    return false;
}

void PlayerInfo::FromJson(const nlohmann::json& record)
{
    if (!record.contains("Pickable_objects"))
        return;
    const nlohmann::json& names = Member(record, "Pickable_objects");
    std::vector<std::string> read;
    if (!names.is_null())
    {
        if (!names.is_array())
            throw nlohmann::json::type_error::create(
                302, "type must be array, but is " + std::string(names.type_name()), &names);
        for (const nlohmann::json& name : names)
            read.push_back(name.get<std::string>());
    }
    Pickable_objects = std::move(read);
}

void PlayerInfo::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    nlohmann::json& names = record["Pickable_objects"];
    names = nullptr;
    for (const std::string& name : Pickable_objects)
        names.push_back(name);
}

void PlayerInfo::CopyFrom(IComp* other)
{
    if (auto* source = dynamic_cast<PlayerInfo*>(other); source != nullptr && source != this)
        Pickable_objects = source->Pickable_objects;
}
