/*
 * Registers the shared system type in the type registry, beneath IBase.
 */
#include "ISystem.h"

#include "TypeRegistry.h"

TypeNode* ISystem::RegisterType()
{
    return TypeRegistry::Register(TypeName<ISystem>().c_str(), TypeName<IBase>().c_str());
}
