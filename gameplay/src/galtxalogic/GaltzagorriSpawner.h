#pragma once

#include "ILogic.h"

// Every 5 s places one Galtzagorri at a random spot within 350 units (each axis) of its object. Its
// enemies are not wave-spawned: they notice the hero from the usual distance. Nothing is saved.
class GaltzagorriSpawner : public THeaderOnly<GaltzagorriSpawner, ILogic>
{
public:
    static constexpr float kPeriod = 5.0f;
    static constexpr int kSpread = 700;

    void Initialize() override { mTimer = 0.0f; }
    void Update() override;

    float mTimer = 0.0f;
};
