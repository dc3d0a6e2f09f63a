#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

// The companion's charge as a bar growing from its left edge; the "HUDbars" effect glows while the charge
// is full. Nothing is saved.
class CompanionBar : public THeaderOnly<CompanionBar, ILogic>
{
public:
    // Empties the charge.
    void Initialize() override;
    // Clamps the charge at the maximum and raises the full flag there.
    void Update() override;

    Vec2 mOrigin;
    Vec2 mFullSize;
    // "HUDbars", whose particle system glows while the charge is full.
    ObjectHandle mFullEffect;
    float mMaxCharge = 10.0f;
};
