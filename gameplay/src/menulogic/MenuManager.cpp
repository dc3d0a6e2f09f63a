#include "menulogic/MenuManager.h"

#include "TypeRegistry.h"
#include "menulogic/MenuBoxLogic.h"

TypeNode* MenuManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<MenuManager>().c_str(), TypeName<IBase>().c_str());
}

MenuBoxLogic* MenuManager::LinkBoxes()
{
    MenuBoxLogic* start = nullptr;
    for (MenuBoxLogic* box : mBoxes)
        if (box->mActive)
            start = box;
    return start;
}
