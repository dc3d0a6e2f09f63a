#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class AnimationChange;
class BackgroundMusicLogic;
class BoxCollider;
class EnemyLogic;
class Health;
class ParticleSystem;
class RigidBody;

// What a Galtzagorri's states need, gathered once, and the two measures they decide by, kept up to date
// every frame: the vector to the hero and the distance between the centres of the two colliders. The
// states run before the logic components, so they always read the previous frame's measures. Nothing is
// saved.
class GaltzagorriLogic : public THeaderOnly<GaltzagorriLogic, ILogic>
{
public:
    static constexpr float kHitPoints = 20.0f;
    static constexpr float kBuffHitPoints = 50.0f;
    static constexpr float kBuffScale = 3.0f;

    // Finds its own components (each checked) and the hero; 20 hit points; first measures.
    void Initialize() override;
    void Update() override;

    // A witch's buff, once: three times larger, 50 hit points at most, its particles running.
    void ApplyBuff();

    // The hero, or null once he is gone.
    GameObject* GetPlayer() const { return mPlayer.Get(); }
    // The hero's component, or null without a hero or without one on him.
    template <typename T> T* GetPlayerComponent() const { return mPlayer.Get<T>(); }
    // The hero's music, or null.
    BackgroundMusicLogic* GetPlayerMusic() const;
    // toPlayer as a unit vector; (0, 0) when the two stand on the same spot.
    Vec2 DirectionToPlayer() const;

    ObjectHandle mPlayer;
    BoxCollider* mCollider = nullptr;
    AnimationChange* mAnimation = nullptr;
    EnemyLogic* mEnemyLogic = nullptr;
    RigidBody* mRigidBody = nullptr;
    Health* mLife = nullptr;
    ParticleSystem* mParticles = nullptr;
    float mDistance = 0.0f;
    Vec2 mToPlayer;
    bool mbBuffApplied = false;
    // Set by the wave manager right after it spawns the object; Initialize leaves it alone.
    bool mbWaveSpawned = false;

private:
    void Measure();
    // The hero's collider, valid while mPlayer resolves (components live as long as their object).
    BoxCollider* mPlayerCollider = nullptr;
};
