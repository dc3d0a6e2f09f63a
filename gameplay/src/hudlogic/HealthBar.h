#pragma once

#include "ILogic.h"
#include "math/Vec2.h"

class Health;

// The hero's health as a bar that shrinks toward its left edge, with the health flash riding on its right
// end. Nothing is saved.
class HealthBar : public THeaderOnly<HealthBar, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    // Takes the bar's emitter out of the flash record.
    void Shutdown() override;

    Health* mPlayerHealth = nullptr;
    float mLeft = 0.0f;
    Vec2 mFullSize;
};
