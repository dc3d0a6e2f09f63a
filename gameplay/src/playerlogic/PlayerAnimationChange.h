#pragma once

#include "ComponentCache.h"
#include "ILogic.h"
#include "math/Vec2.h"

#include <string>

class PlayerMovement;
class SpineAnimation;

// Keeps a skeleton running "ZodorRun" in the variant of the hero's eight-way facing, the east side mirrored
// from the west art, carrying the animation's time over when the direction changes. The hero himself uses
// AnimationChange; this one is for whatever else should run along with his facing. Nothing is saved.
class PlayerAnimationChange : public THeaderOnly<PlayerAnimationChange, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    // The suffix of mDirection's angle (unchanged between rows) and the skeleton's mirroring.
    void PickDirection();

    // The owner's skeleton and PlayerMovement, as the owner has them now.
    SpineAnimation* AnimationComp() const;
    PlayerMovement* PlayerDirection() const;

    Vec2 mDirection;
    double mAngle = 0.0;
    float mTrackTime = 0.0f;
    std::string mCurrentSuffix;
    std::string mNewSuffix;
    std::string mBaseName;

private:
    std::string mFullName;
    ComponentCache<SpineAnimation> mSkeletonCache;
    ComponentCache<PlayerMovement> mMovementCache;
};
