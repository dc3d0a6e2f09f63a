/*
 * Short forwards to the game and time singletons; the space list is the one pointer checked here,
 * since it can be null without a level.
 */
#include "GameLookup.h"

#include "GameClass.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "level/space/SpaceList.h"

GameObject* FindLevelObject(const char* name)
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    return spaces != nullptr ? spaces->FindObject(name) : nullptr;
}

float FrameTime()
{
    return static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
}

void RemoveObject(GameObject* object)
{
    (*GameClass::GetInstance())->DestroyObject(object);
}
