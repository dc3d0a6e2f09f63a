#pragma once

#include "ILogic.h"

// Removes its object once the animation its skeleton plays at start has played once (at the first update
// when nothing plays). Nothing is saved.
class DustRockLogic : public THeaderOnly<DustRockLogic, ILogic>
{
public:
    void Initialize() override;
    void Update() override;

    float mTime = 0.0f;
    float mDuration = 0.0f;
};
