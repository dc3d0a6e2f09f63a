#pragma once

#include "ILogic.h"
#include "math/Vec2.h"

class ParticleSystem;

// The companion's charge as a bar growing from its left edge; the "HUDbars" effect glows while the charge
// is full. Nothing is saved.
class CompanionBar : public THeaderOnly<CompanionBar, ILogic>
{
public:
    // Empties the charge.
    void Initialize() override;
    // Clamps the charge at the maximum and raises the full flag there.
    void Update() override;
    // Takes the bar's emitter out of the flash record.
    void Shutdown() override;

    Vec2 mOrigin;
    Vec2 mFullSize;
    ParticleSystem* mFullEffect = nullptr;
    float mMaxCharge = 10.0f;
};
