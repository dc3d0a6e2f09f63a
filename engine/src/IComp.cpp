/*
 * Gives components default reading, writing, copying, comparing and inspector drawing through the
 * field table a type returns, and keeps the property map usable across copies. The map holds raw
 * pointers, either into a component itself or to copies held in a side table keyed by the
 * component's address. Copying first shares the source's pointers and holders; AdoptProperties
 * must then run on the copy to re-point them. The ownership flag must match the presence of a side
 * table entry, because destruction and assignment consult only the flag before erasing.
 */
#include "IComp.h"

#include "GameObject.h"

#include "serializer/FieldTable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

FieldEditLog* IComp::sEditLog = nullptr;

IComp::~IComp()
{
    if (mbOwnsProperties)
        OwnedTable().erase(this);
}

IComp::IComp(const IComp& other)
    : IBase(other), mProperties(other.mProperties), mOwner(other.mOwner), mbEnabled(other.mbEnabled)
{
    TakeOwnedOf(other);
}

IComp& IComp::operator=(const IComp& other)
{
    if (this == &other)
        return *this;
    IBase::operator=(other);
    mProperties = other.mProperties;
    mOwner = other.mOwner;
    mbEnabled = other.mbEnabled;
    // The old entry goes first, because TakeOwnedOf writes nothing when other owns nothing and a
    // stale entry would stay behind.
    if (mbOwnsProperties)
        OwnedTable().erase(this);
    mbOwnsProperties = false;
    TakeOwnedOf(other);
    return *this;
}

std::unordered_map<const IComp*, IComp::OwnedProperties>& IComp::OwnedTable()
{
    // Never destroyed: components deleted during static destruction still find it.
    static auto* table = new std::unordered_map<const IComp*, OwnedProperties>();
    return *table;
}

IComp::OwnedProperties& IComp::Owned()
{
    mbOwnsProperties = true;
    return OwnedTable()[this];
}

// Owned() may insert and rehash the table, yet the entry read from other stays valid:
// unordered_map keeps references to its elements across a rehash.
void IComp::TakeOwnedOf(const IComp& other)
{
    // The map still points into other's copies, so this one shares them until AdoptProperties.
    if (other.mbOwnsProperties)
        Owned() = OwnedTable().at(&other);
}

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
    // Only an open header is still on ImGui's stacks, so the other two states return without
    // EndEditHeader.
    if (header != HeaderState::Open)
        return header == HeaderState::RemoveRequested;
    const IFieldTable* table = GetFieldTable();
    const bool changed = table != nullptr && table->Edit(*this, sEditLog);
    EndEditHeader();
    return changed;
}

void IComp::AdoptProperties(const IComp& source, size_t sourceSize)
{
    const auto* begin = reinterpret_cast<const char*>(&source);
    // Collected locally so that the holders this copy shares with the source stay alive while
    // Duplicate reads from them.
    OwnedProperties owned;
    for (auto& [name, property] : mProperties)
    {
        const auto* at = reinterpret_cast<const char*>(property);
        // A member keeps its offset: with source at 1000 and sourceSize 200, a property at 1040
        // becomes this + 40, while one at 1200 is outside and gets duplicated.
        if (at >= begin && at < begin + sourceSize)
            property = reinterpret_cast<ISerializable*>(reinterpret_cast<char*>(this) + (at - begin));
        else
        {
            owned.push_back(property->Duplicate());
            property = owned.back().get();
        }
    }
    if (mbOwnsProperties)
        OwnedTable().erase(this);
    // Owned() sets the flag again, so it stays false when every property is a member.
    mbOwnsProperties = false;
    if (!owned.empty())
        Owned() = std::move(owned);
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
            OwnedProperties& owned = Owned();
            // Growing the vector moves the shared pointers, not the properties, so addresses
            // already in the map stay valid.
            owned.push_back(property->Duplicate());
            mProperties.emplace(name, owned.back().get());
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
    // Balances PushID here, since callers end only open headers.
    ImGui::PopID();
    // Deleting here would pull the component from under the loop that draws it: the editor removes it.
    if (pressed && sEditLog != nullptr)
    {
        sEditLog->mRemoveRequests.push_back(this);
        return HeaderState::RemoveRequested;
    }
    return HeaderState::Closed;
}

void IComp::EndEditHeader()
{
    // Pops in the reverse order of BeginEditHeader: the tree node was pushed after the id.
    ImGui::TreePop();
    ImGui::PopID();
}
