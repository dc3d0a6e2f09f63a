/*
 * Turns type names into components through one owned creator per name. AddCreator fills that table
 * and Create looks a name up in it, while CategoryOf reads a separate map filled by Register.
 * SetComponentRegistration must come before RegisterAllComponents, which does nothing without an
 * installed callback.
 */
#include "Factory.h"

#include "IComp.h"
#include "Singleton.h"

ComponentRegistration Factory::sRegistration = nullptr;

Factory** Factory::GetInstance()
{
    return SingletonAddress<Factory>();
}

Factory::~Factory()
{
    for (auto& entry : mCreators)
        delete entry.second;
    mCreators.clear();
}

void Factory::AddCreator(const char* name, ICreator* creator)
{
    // The creator belongs to the factory from the call on, so a nameless one is freed here too.
    if (name == nullptr || creator == nullptr)
    {
        delete creator;
        return;
    }
    // Nobody else holds a refused creator, so it must not leak.
    if (!mCreators.emplace(name, creator).second)
        delete creator;
}

IComp* Factory::Create(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The map's std::less<> compares a string_view directly, so no temporary std::string is built.
    auto it = mCreators.find(std::string_view(name));
    return it == mCreators.end() ? nullptr : it->second->Create();
}

ComponentCategory Factory::CategoryOf(const std::string& name) const
{
    auto it = mCategories.find(name);
    return it == mCategories.end() ? ComponentCategory::None : it->second;
}

void Factory::RegisterAllComponents()
{
    if (sRegistration != nullptr)
        sRegistration(*this);
}

void Factory::SetComponentRegistration(ComponentRegistration registration)
{
    sRegistration = registration;
}
