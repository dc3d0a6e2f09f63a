#include "menulogic/MenuManager.h"

#include "GameObject.h"
#include "TypeRegistry.h"
#include "menulogic/MenuBoxLogic.h"

TypeNode* MenuManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<MenuManager>().c_str(), TypeName<IBase>().c_str());
}

MenuBoxLogic* MenuManager::LinkBoxes()
{
    MenuBoxLogic* start = nullptr;
    for (ObjectHandle handle : mBoxes)
        if (MenuBoxLogic* box = handle.Get<MenuBoxLogic>(); box != nullptr && box->mActive)
            start = box;
    return start;
}
