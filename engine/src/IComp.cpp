#include "IComp.h"

#include "GameObject.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

IComp::~IComp() = default;

TypeNode* IComp::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<IComp>().c_str(), TypeName<IBase>().c_str());
}

TypeNode* IComp::RegisterType()
{
    return StaticRegisterType();
}

void IComp::FromJson(const nlohmann::json&) {}

void IComp::ToJson(nlohmann::json&) {}

void IComp::CopyFrom(IComp*) {}

void IComp::WriteTypeTag(nlohmann::json& record)
{
    record["_type"] = RegisterType()->mName;
}

IComp::HeaderState IComp::BeginEditHeader(const char* label)
{
    ImGui::PushID(label);
    if (ImGui::TreeNode(label))
        return HeaderState::Open;

    ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f, -1.0f);
    const bool pressed = ImGui::Button("", ImVec2(14.0f, 14.0f));
    ImGui::PopID();
    if (pressed && mOwner != nullptr)
    {
        mOwner->RemoveComponent(this);
        return HeaderState::Removed;
    }
    return HeaderState::Closed;
}

void IComp::EndEditHeader()
{
    ImGui::TreePop();
    ImGui::PopID();
}
