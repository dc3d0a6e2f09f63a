#include "graphics/renderable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

TypeNode* renderable::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<renderable>().c_str(), TypeName<IComp>().c_str());
}

TypeNode* renderable::RegisterType()
{
    return StaticRegisterType();
}

// Registration with the render manager's per-space lists joins here once the render manager exists.
void renderable::Initialize() {}

void renderable::Shutdown() {}

void renderable::Submit()
{
    // Partially visible components go to the space's sorted queue, kept by the render manager.
    if (!mbPartiallyVisible)
        Draw();
}

bool renderable::EditCommon()
{
    bool changed = ImGui::ColorEdit4(" ModColor", &mModColor.r);
    changed |= ImGui::Checkbox(" Visible", &mbVisible);
    changed |= ImGui::Checkbox("PartiallyVisible", &mbPartiallyVisible);
    changed |= ImGui::Checkbox(" EmitOutline", &mbEmitOutline);
    return changed;
}

void renderable::ToJsonCommon(nlohmann::json& record) const
{
    record["mbVisible"] = mbVisible;
    record["mbEmitOutline"] = mbEmitOutline;
    record["mbPartiallyVisible"] = mbPartiallyVisible;
    mModColor.ToJson(record["mModColor"]);
}

void renderable::FromJsonCommon(const nlohmann::json& record)
{
    if (record.contains("mbVisible"))
        mbVisible = record["mbVisible"].get<bool>();
    if (record.contains("mbPartiallyVisible"))
        mbPartiallyVisible = record["mbPartiallyVisible"].get<bool>();
    mbEmitOutline = record.contains("mbEmitOutline") ? record["mbEmitOutline"].get<bool>() : false;
    if (record.contains("mModColor"))
        mModColor.FromJson(record["mModColor"]);
    else
        mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
}
