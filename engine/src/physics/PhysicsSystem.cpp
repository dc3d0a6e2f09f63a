/*
 * Holds non-owning body pointers grouped by space and steps them; a RigidBody files itself here in
 * Initialize and leaves in Shutdown or its destructor.
 */
#include "physics/PhysicsSystem.h"

#include "TypeRegistry.h"
#include "physics/RigidBody.h"

#include <algorithm>

TypeNode* PhysicsSystem::RegisterType()
{
    return TypeRegistry::Register(TypeName<PhysicsSystem>().c_str(), TypeName<ISystem>().c_str());
}

void PhysicsSystem::Update()
{
    // The index is checked against the current size each turn, so a body appended mid-step does
    // not invalidate the loop.
    for (auto& [space, bodies] : mBodies)
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->Update();
}

void PhysicsSystem::Shutdown()
{
    mBodies.clear();
}

void PhysicsSystem::AddBody(Space* space, RigidBody* body)
{
    mBodies[space].push_back(body);
}

void PhysicsSystem::RemoveBody(Space* space, RigidBody* body)
{
    // Uses find, not operator[], so removing from an unknown space adds no empty entry.
    auto list = mBodies.find(space);
    if (list == mBodies.end())
        return;
    auto it = std::find(list->second.begin(), list->second.end(), body);
    if (it != list->second.end())
        list->second.erase(it);
}
