#pragma once

#include "ILogic.h"

// Removes its object after "mTotalTime" seconds, optionally fading the object's sprite out over that time,
// and optionally waiting "timer_before_fade" seconds before the clock starts.
class DissapearOvertime : public TComp<DissapearOvertime, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    // Each of the four keys is read only when present; copying and comparing take all four.
    const IFieldTable* GetFieldTable() const override;

    float mTotalTime = 0.0f;
    float mTime = 0.0f;
    float mWaitTime = 0.0f;
    float timer_before_fade = 0.0f;
    bool mbFadeOut = false;
    bool fade_after_time = false;
};
