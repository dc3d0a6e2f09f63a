#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class ParticleSystem;

// Death sparks: the object's particles emit for a while, flying to the companion, and the object goes once
// the last spark has died. Nothing is saved.
class DeathParticles : public THeaderOnly<DeathParticles, ILogic>
{
public:
    static constexpr float kEmitTime = 1.2f;

    // Without a "companion" the sparks keep their own destination.
    void Initialize() override;
    void Update() override;

    float mTime = 0.0f;
    float mEmitTime = kEmitTime;
    float mParticleLife = 0.0f;
    ObjectHandle mCompanion;
    // Where the companion is, refreshed every update: the sparks fly to this copy, which lives as long as
    // they do.
    Vec2 mCompanionPosition;
};
