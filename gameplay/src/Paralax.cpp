#include "Paralax.h"

#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "serializer/JsonRead.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

void Paralax::DebugDraw()
{
    if (mOwner != nullptr)
        (*RenderManager::GetInstance())->DrawRect(mOwner->mPosition, range, {1.0f, 1.0f, 1.0f, 1.0f});
}

bool Paralax::Edit()
{
    const HeaderState state = BeginEditHeader("Paralax");
    if (state != HeaderState::Open)
        return state == HeaderState::Removed;
    bool changed = ImGui::InputFloat2("Range", &range.x);
    changed |= ImGui::InputFloat("Paralax Speed", &paralax_speed);
    DebugDraw();
    EndEditHeader();
    return changed;
}

void Paralax::FromJson(const nlohmann::json& record)
{
    if (record.contains("range"))
        range.FromJson(Member(record, "range"));
    if (record.contains("paralax_speed"))
        paralax_speed = ReadFloat(record, "paralax_speed");
}

void Paralax::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    range.ToJson(record["range"]);
    record["paralax_speed"] = static_cast<double>(paralax_speed);
}

void Paralax::CopyFrom(IComp* other)
{
    if (auto* source = dynamic_cast<Paralax*>(other))
    {
        range = source->range;
        paralax_speed = source->paralax_speed;
    }
}

bool Paralax::Equals(IComp* other)
{
    auto* o = dynamic_cast<Paralax*>(other);
    return o != nullptr && o->range == range && o->paralax_speed == paralax_speed;
}
