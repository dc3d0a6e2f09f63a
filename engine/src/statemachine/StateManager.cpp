#include "statemachine/StateManager.h"

#include "TypeRegistry.h"

TypeNode* StateManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<StateManager>().c_str(), TypeName<ISystem>().c_str());
}
