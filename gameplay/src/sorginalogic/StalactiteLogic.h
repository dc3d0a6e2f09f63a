#pragma once

#include "ILogic.h"

class SpineAnimation;

// A stalactite of the final arena carries out two orders written straight into it: play (the altar, when
// the fight starts: its animation runs once and stays on its last frame) and release (the boss's phase
// that frees its witch: the object is removed). Nothing is saved.
class StalactiteLogic : public THeaderOnly<StalactiteLogic, ILogic>
{
public:
    // Links the skeleton (assertion "mAnimation != nullptr") and measures its starting animation.
    void Initialize() override;
    void Update() override;

    SpineAnimation* mAnimation = nullptr;
    // Time played since the first play order; never reset, so the animation plays once in the object's
    // life.
    float mTimer = 0.0f;
    float mAnimationLength = 0.0f;
    bool mbPlay = false;
    bool mbRelease = false;
};
