#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class Health;

// The hero's health as a bar that shrinks toward its left edge, with the health flash riding on its right
// end. Nothing is saved.
class HealthBar : public THeaderOnly<HealthBar, ILogic>
{
public:
    void Initialize() override;
    void Update() override;

    // The hero's Health, or null once he is gone.
    Health* PlayerHealth() const;

    ObjectHandle mPlayer;
    float mLeft = 0.0f;
    Vec2 mFullSize;
};
