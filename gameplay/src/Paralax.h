#pragma once

#include "ILogic.h"
#include "math/Vec2.h"

// Parallax settings kept with a camera object: a range and a speed, read by whoever scrolls the layer.
// It has no behaviour of its own.
class Paralax : public TComp<Paralax, ILogic>
{
public:
    void Update() override {}
    // The range as a white rectangle centred on the object.
    void DebugDraw() override;
    bool Edit() override;
    // Both keys are optional; copying and comparing take both.
    const IFieldTable* GetFieldTable() const override;

    Vec2 range;
    float paralax_speed = 3.0f;
};
