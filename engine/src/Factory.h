#pragma once

#include "IComp.h"
#include "TypeRegistry.h"

#include <iostream>
#include <map>
#include <string>

class IComp;
class ISystem;
class Factory;

// Makes one component type.
class ICreator
{
public:
    virtual ~ICreator() = default;
    // A new, default-constructed component owned by the caller.
    virtual IComp* Create() = 0;
};

template <typename T> class TCreator : public ICreator
{
public:
    IComp* Create() override { return new T(); }
};

// The list of component types to register lives with the code that names them (the game); it reaches the
// engine through this hook, installed before start-up.
using ComponentRegistration = void (*)(Factory& factory);

// Creates components by their registered type name (the "_type" of component JSON).
class Factory
{
public:
    static Factory** GetInstance();
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }
    virtual ~Factory();

    // The first creator of a name stays; a later one for the same name is deleted.
    void AddCreator(const char* name, ICreator* creator);
    // Null, and nothing created, for a name that is not registered (exact, case-sensitive).
    IComp* Create(const char* name) const;
    IComp* Create(const std::string& name) const { return Create(name.c_str()); }

    // Enters T in the type registry with its category (by default its class's kCategory, so a subclass
    // of a drawable is a drawable) and adds its creator under the registered name.
    //
    //   factory.Register<HudFace>();                              // a Sprite subclass: drawable
    //   factory.Register<Spawner>(ComponentCategory::Logic);
    template <typename T> void Register(ComponentCategory category = T::kCategory);
    // The registered category of a type name; None for names not registered.
    ComponentCategory CategoryOf(const std::string& name) const;

    // Runs the installed registration once at start-up.
    void RegisterAllComponents();
    static void SetComponentRegistration(ComponentRegistration registration);

    const std::map<std::string, ICreator*, std::less<>>& Creators() const { return mCreators; }

private:
    Factory() = default;
    template <typename T> friend T** SingletonAddress();

    std::map<std::string, ICreator*, std::less<>> mCreators;
    std::map<std::string, ComponentCategory, std::less<>> mCategories;
    static ComponentRegistration sRegistration;
};

template <typename T> void Factory::Register(ComponentCategory category)
{
    TypeNode* node = T::StaticRegisterType();
    // A class that forgot its own registration would inherit its base's and take the base's name.
    if (node->mName != TypeName<T>())
    {
        std::cerr << "Component type " << TypeName<T>() << " registers as " << node->mName << std::endl;
        return;
    }
    // Types outside TComp (Actor) keep their class's category.
    if constexpr (requires { T::RegisteredCategory(); })
        T::RegisteredCategory() = category;
    mCategories[node->mName] = category;
    AddCreator(node->mName.c_str(), new TCreator<T>());
}
