#pragma once

#include <map>
#include <string>
#include <typeinfo>

// One node per registered class name; nodes live in the registry map, so pointers to them stay valid.
struct TypeNode
{
    std::string mName;
    TypeNode* mParent = nullptr;
    std::map<std::string, TypeNode*> mChildren;
};

class TypeRegistry
{
public:
    // Enters className under baseName and returns className's node. A node that already exists keeps its
    // parent, even when it was first created as somebody's base.
    static TypeNode* Register(const char* className, const char* baseName);
    static TypeNode* Find(const std::string& name);
    // True when type is base or registered below it.
    static bool IsA(const TypeNode* type, const TypeNode* base);
    static std::map<std::string, TypeNode>& Nodes();
};

// The readable run-time name of a type ("N4Grid9FloorGridE" -> "Grid::FloorGrid").
std::string DemangledName(const std::type_info& info);
// Deletes every "class " and then every "struct " from a readable type name.
std::string StripClassKeys(std::string name);

// Registered type name of T: qualified, without class keys ("Sprite", "Grid::FloorGrid").
template <typename T> std::string TypeName()
{
    return StripClassKeys(DemangledName(typeid(T)));
}

// The raw run-time name that keys grid-cell lists and the event-type map: one stable string per type.
template <typename T> const char* RawTypeName()
{
    return typeid(T).name();
}
