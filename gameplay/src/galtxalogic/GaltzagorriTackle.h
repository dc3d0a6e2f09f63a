#pragma once

#include "galtxalogic/GaltzagorriState.h"
#include "math/Vec2.h"

// Pushed by the hero's tackle: for "displacement_time" seconds it slides "mVelocity" units an update away
// from him, then chases again. No damage; a hit that lands meanwhile waits for the chase.
class Galtzagorri_Tackle : public TGaltzagorriState<Galtzagorri_Tackle>
{
public:
    explicit Galtzagorri_Tackle(const char* name);
    void OnEnter() override;
    void OnUpdate() override;

    Vec2 mAwayDirection;
    float mTimer = 0.0f;
    Property<float> mDisplacementTime{"displacement_time", &mProperties};
    Property<float> mVelocity{"mVelocity", &mProperties};
};
