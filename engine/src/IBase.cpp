/*
 * Draws ids from 1 upwards for default-constructed objects and registers the root type with "NULL"
 * as its parent name.
 */
#include "IBase.h"

#include "TypeRegistry.h"

int IBase::sIdCounter = 0;

IBase::IBase() : mId(++sIdCounter) {}

TypeNode* IBase::RegisterType()
{
    return TypeRegistry::Register(TypeName<IBase>().c_str(), "NULL");
}
