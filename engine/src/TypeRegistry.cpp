/*
 * Keeps the tree of registered type names and makes the readable names that key it. Register links
 * a new node to its base and IsA climbs those parent links, so a base should be registered before
 * the types below it.
 */
#include "TypeRegistry.h"

#include <cstdlib>
#include <cxxabi.h>

std::map<std::string, TypeNode>& TypeRegistry::Nodes()
{
    // Built on first use so registration from static initialisers is safe.
    static std::map<std::string, TypeNode> nodes;
    return nodes;
}

TypeNode* TypeRegistry::Register(const char* className, const char* baseName)
{
    auto& nodes = Nodes();
    // Makes a parentless node when the base is unknown. After Register("Sprite", "IComp"), a later
    // Register("IComp", "IBase") finds IComp present and leaves its parent null, though IBase
    // lists it as a child.
    TypeNode& base = nodes[baseName];
    base.mName = baseName;

    auto it = nodes.find(className);
    if (it == nodes.end())
    {
        it = nodes.emplace(className, TypeNode{}).first;
        it->second.mName = className;
        it->second.mParent = &base;
    }
    base.mChildren[className] = &it->second;
    return &it->second;
}

TypeNode* TypeRegistry::Find(const std::string& name)
{
    auto& nodes = Nodes();
    auto it = nodes.find(name);
    return it == nodes.end() ? nullptr : &it->second;
}

std::string DemangledName(const std::type_info& info)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && readable) ? readable : info.name();
    // The demangler allocates this buffer with malloc; result already holds a copy, and freeing
    // null does nothing.
    std::free(readable);
    return result;
}

// word must not be empty: an empty match would be found again forever.
static void EraseAll(std::string& text, const std::string& word)
{
    for (auto pos = text.find(word); pos != std::string::npos; pos = text.find(word))
        text.erase(pos, word.size());
}

std::string StripClassKeys(std::string name)
{
    EraseAll(name, "class ");
    EraseAll(name, "struct ");
    return name;
}

bool TypeRegistry::IsA(const TypeNode* type, const TypeNode* base)
{
    for (; type != nullptr; type = type->mParent)
        if (type == base)
            return true;
    return false;
}
