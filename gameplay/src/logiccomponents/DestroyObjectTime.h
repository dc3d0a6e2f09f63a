#pragma once

#include "ILogic.h"
#include "Property.h"

// Removes its object once "destroy_time" seconds of updates have passed. The time is a property that no
// file stores, so it is always one second; a clone goes on with the clock of its source.
class DestroyObjectTime : public THeaderOnly<DestroyObjectTime, ILogic>
{
public:
    DestroyObjectTime();

    void Update() override;

    Property<float> mDestroyTime{"destroy_time", &mProperties};
    double mTime = 0.0;
};
