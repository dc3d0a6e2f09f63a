#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

class ParticleSystem;

// The hero's hit boxes: short-lived objects whose collider marks the enemies it touches with the kind of
// the attack; the enemies' states deal the damage. Nothing is saved.

// The tackle's box, pushed ahead of the hero: marks enemies with kind 2 while the tackle is active.
class TackleLogic : public THeaderOnly<TackleLogic, ILogic>
{
public:
    void Initialize() override;
    void Update() override {}
    void OnCollision(BoxCollider* other) override;

    ObjectHandle mPlayer;
    bool mbActive = false;
};

// The heavy blow's box: marks enemies with kind 3 and breakables with tag 9 during its first 0.2 s; its
// particles burst for two frames.
class SuperHit : public THeaderOnly<SuperHit, ILogic>
{
public:
    static constexpr float kActiveTime = 0.2f;

    // Plays the first particle system, or the second in water, where the sprite is hidden.
    void Initialize() override;
    void Update() override;
    void OnCollision(BoxCollider* other) override;

    ParticleSystem* mParticles = nullptr;
    float mElapsed = 0.0f;
    int mFrames = 0;
};

// The spin's whirlwind: marks every enemy it touches with kind 4, every frame of contact.
class TornadoLogic : public THeaderOnly<TornadoLogic, ILogic>
{
public:
    void Initialize() override;
    void Update() override {}
    void OnCollision(BoxCollider* other) override;
};
