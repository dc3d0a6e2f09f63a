#include "menulogic/MenuManager.h"

#include "TypeRegistry.h"

TypeNode* MenuManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<MenuManager>().c_str(), TypeName<IBase>().c_str());
}
