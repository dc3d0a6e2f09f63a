#pragma once

#include "ILogic.h"

// Makes its object fade out and disappear once something hit it: the alpha of its sprite falls by 0.02 a
// frame and the object is removed 2 s after the hit. Nothing is saved.
class DestroyableObject : public THeaderOnly<DestroyableObject, ILogic>
{
public:
    static constexpr double kRemoveAfter = 2.0;
    static constexpr float kFadeStep = 0.02f;

    void Initialize() override;
    void Update() override;

    bool mbHit = false;
    double mTimer = 0.0;
    float mAlpha = 1.0f;
};
