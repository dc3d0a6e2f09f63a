#include "logiccomponents/DestroyObjectTime.h"

#include "GameLookup.h"

DestroyObjectTime::DestroyObjectTime()
{
    mDestroyTime.value = 1.0f;
}

DestroyObjectTime::DestroyObjectTime(const DestroyObjectTime& other)
    : THeaderOnly<DestroyObjectTime, ILogic>(other), mDestroyTime(other.mDestroyTime), mTime(other.mTime)
{
    mProperties["destroy_time"] = &mDestroyTime;
}

void DestroyObjectTime::Update()
{
    mTime += FrameTime();
    if (mTime > mDestroyTime.value)
        RemoveObject(mOwner);
}
