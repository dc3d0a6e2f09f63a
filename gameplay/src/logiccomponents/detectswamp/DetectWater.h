#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

// A rectangle of the lake ("mSize", turned by "angle" radians, centred on the owner) that sets the game's
// in-water flag to "mbToWater" while the hero stands in it: in water he is slower, cannot tackle or spin,
// plays his water animations and casts no shadow. Water zones are paired with shore zones (false) that set
// the flag back.
class DetectWater : public TComp<DetectWater, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // Nothing is read without "angle"; with it, "mbToWater" is required.
    const IFieldTable* GetFieldTable() const override;

    Vec2 mSize;
    float angle = 0.0f;
    bool mbToWater = true;
    ObjectHandle mPlayer;

private:
    bool mbPlayerReported = false;
};
