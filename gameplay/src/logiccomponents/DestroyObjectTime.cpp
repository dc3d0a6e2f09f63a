/*
 * Adds up frame times and removes the owner once the sum passes mDestroyTime.
 */
#include "logiccomponents/DestroyObjectTime.h"

#include "GameLookup.h"

DestroyObjectTime::DestroyObjectTime()
{
    mDestroyTime.value = 1.0f;
}

void DestroyObjectTime::Update()
{
    mTime += FrameTime();
    if (mTime > mDestroyTime.value)
        RemoveObject(mOwner);
}
