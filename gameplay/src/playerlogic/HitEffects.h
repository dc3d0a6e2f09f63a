#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

class ParticleSystem;
class SpineAnimation;

// The spark effect the hammer leaves on what it hits: in its first two frames it starts the one of its
// directional emitters that matches the hero's facing and swing, then lets the effect run out and hides it.
// Its emitters are named in the "hiteffect" archetype. Nothing is saved.
class HitEffects : public THeaderOnly<HitEffects, ILogic>
{
public:
    void Initialize() override;
    void Update() override;

    // The emitter for the facing suffix, the mirroring and the swing (first or second), or null.
    static const char* EmitterFor(const std::string& suffix, bool mirrored, bool secondSwing);

    // The effect's own skeleton and the first particle system of its chain, looked up on each use.
    SpineAnimation* Skeleton() const;
    ParticleSystem* Particles() const;

    // "player", whose AnimationChange and PlayerInfo steer the effect.
    ObjectHandle mPlayer;
    std::string mSuffix;
    int mFrames = 0;
    float mElapsed = 0.0f;
    float mLength = 0.0f;

    static constexpr float kSkeletonStart = 0.15f;
    static constexpr float kTail = 0.3f;
    static constexpr float kLongest = 2.0f;

private:
    void PauseAll();
};
