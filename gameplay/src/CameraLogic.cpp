#include "CameraLogic.h"

#include "TypeRegistry.h"

TypeNode* CameraLogic::RegisterType()
{
    return TypeRegistry::Register(TypeName<CameraLogic>().c_str(), TypeName<ISystem>().c_str());
}
