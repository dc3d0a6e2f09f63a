#include "IComp.h"

#include "GameObject.h"

#include "serializer/FieldTable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

FieldEditLog* IComp::sEditLog = nullptr;

IComp::~IComp() = default;

TypeNode* IComp::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<IComp>().c_str(), TypeName<IBase>().c_str());
}

TypeNode* IComp::RegisterType()
{
    return StaticRegisterType();
}

void IComp::FromJson(const nlohmann::json& record)
{
    if (const IFieldTable* table = GetFieldTable())
        table->Read(*this, record);
}

void IComp::ToJson(nlohmann::json& record)
{
    if (const IFieldTable* table = GetFieldTable())
    {
        WriteTypeTag(record);
        table->Write(*this, record);
    }
}

void IComp::CopyFrom(IComp* other)
{
    const IFieldTable* table = GetFieldTable();
    if (table != nullptr && other != nullptr && IsSameType(other))
        table->Copy(*this, *other);
}

bool IComp::FieldsEqual(const IComp& other) const
{
    const IFieldTable* table = GetFieldTable();
    return table == nullptr || table->Equal(*this, other);
}

bool IComp::Edit()
{
    if (GetFieldTable() == nullptr)
        return false;
    return EditFields(RegisterType()->mName.c_str());
}

bool IComp::EditFields(const char* label)
{
    const HeaderState header = BeginEditHeader(label);
    if (header != HeaderState::Open)
        return header == HeaderState::Removed;
    const IFieldTable* table = GetFieldTable();
    const bool changed = table != nullptr && table->Edit(*this, sEditLog);
    EndEditHeader();
    return changed;
}

void IComp::AdoptProperties(const IComp& source, size_t sourceSize)
{
    const auto* begin = reinterpret_cast<const char*>(&source);
    std::vector<std::shared_ptr<ISerializable>> owned;
    for (auto& [name, property] : mProperties)
    {
        const auto* at = reinterpret_cast<const char*>(property);
        if (at >= begin && at < begin + sourceSize)
            property = reinterpret_cast<ISerializable*>(reinterpret_cast<char*>(this) + (at - begin));
        else
        {
            owned.push_back(property->Duplicate());
            property = owned.back().get();
        }
    }
    mOwnedProperties = std::move(owned);
}

void IComp::CopyPropertiesFrom(const IComp& source)
{
    if (&source == this)
        return;
    for (const auto& [name, property] : source.mProperties)
    {
        auto own = mProperties.find(name);
        if (own != mProperties.end())
            own->second->AssignFrom(*property);
        else
        {
            mOwnedProperties.push_back(property->Duplicate());
            mProperties.emplace(name, mOwnedProperties.back().get());
        }
    }
}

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
