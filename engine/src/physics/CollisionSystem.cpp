#include "physics/CollisionSystem.h"

#include "TypeRegistry.h"

TypeNode* CollisionSystem::RegisterType()
{
    return TypeRegistry::Register(TypeName<CollisionSystem>().c_str(), TypeName<ISystem>().c_str());
}

bool CollisionSystem::Initialize()
{
    mPassCount = 1;
    return true;
}
