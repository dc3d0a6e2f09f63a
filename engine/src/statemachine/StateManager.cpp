#include "statemachine/StateManager.h"

#include "TypeRegistry.h"
#include "statemachine/Actor.h"

#include <algorithm>
#include <map>

namespace
{
StateManager* gStateManager = nullptr;

// Registrations live outside the instance: they are made once at start-up and outlive a manager that tests
// or a restart destroy.
struct StateRegistry
{
    std::map<std::string, StateCreator> mCreators;
    std::vector<std::string> mNames;
};

StateRegistry& Registry()
{
    static StateRegistry registry;
    return registry;
}
} // namespace

StateManager** StateManager::GetInstance()
{
    if (gStateManager == nullptr)
        gStateManager = new StateManager();
    return &gStateManager;
}

StateManager* StateManager::Existing()
{
    return gStateManager;
}

TypeNode* StateManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<StateManager>().c_str(), TypeName<ISystem>().c_str());
}

bool StateManager::Initialize()
{
    mStateNames = Registry().mNames;
    return true;
}

void StateManager::Update()
{
    // By index with the bound read again: a state may spawn an Actor (appended, and run this frame) or shut
    // some down while the walk is on; RemoveActor keeps the index on the Actor that runs.
    mbWalking = true;
    for (mWalkIndex = 0; mWalkIndex < static_cast<std::ptrdiff_t>(mActors.size()); ++mWalkIndex)
        mActors[static_cast<std::size_t>(mWalkIndex)]->Update();
    mbWalking = false;
}

void* StateManager::InstanceAddress()
{
    return GetInstance();
}

ISystem* StateManager::Instance()
{
    return *GetInstance();
}

void StateManager::Shutdown()
{
    mActors.clear();
}

void StateManager::AddActor(Actor* actor)
{
    mActors.push_back(actor);
}

void StateManager::RemoveActor(Actor* actor)
{
    auto it = std::find(mActors.begin(), mActors.end(), actor);
    if (it == mActors.end())
        return;
    const std::ptrdiff_t index = it - mActors.begin();
    mActors.erase(it);
    // The Actors from there on moved down by one; so does the one the walk is at.
    if (mbWalking && index <= mWalkIndex)
        --mWalkIndex;
}

State* StateManager::CreateState(const std::string& typeName, const std::string& instanceName)
{
    const auto& creators = Registry().mCreators;
    auto it = creators.find(typeName);
    return it == creators.end() ? nullptr : it->second(instanceName.c_str());
}

void StateManager::AddStateCreator(const std::string& typeName, StateCreator creator)
{
    if (creator != nullptr)
        Registry().mCreators.emplace(typeName, creator);
}

std::vector<std::string> StateManager::StateClassNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Registry().mCreators)
        names.push_back(entry.first);
    return names;
}

void StateManager::AddStateName(const std::string& name)
{
    auto& names = Registry().mNames;
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}
