#include "physics/PhysicsSystem.h"

#include "TypeRegistry.h"

TypeNode* PhysicsSystem::RegisterType()
{
    return TypeRegistry::Register(TypeName<PhysicsSystem>().c_str(), TypeName<ISystem>().c_str());
}
