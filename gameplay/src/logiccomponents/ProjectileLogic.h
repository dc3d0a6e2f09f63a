#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class ParticleSystem;

// Every shot fired at the hero. The shooter spawns a projectile archetype, places it and calls Launch; from
// then on it flies "mSpeed" units an update, hurts the hero when its collider touches his, and removes
// itself when its time is up. "mType" picks the kind: 1 homing, 2 homing and weakening, 3 a bomb that bursts
// into eight, 4 fast and straight, 5 a rock falling onto mTarget, any other a plain straight shot. It
// strikes at most once: after its hit, burst or landing it does nothing more. Saved: "mType".
class ProjectileLogic : public TComp<ProjectileLogic, ILogic>
{
public:
    static constexpr float kLifeTime = 3.0f;
    static constexpr float kBurstDistance = 500.0f;
    // A rock hurts the hero standing this close to where it lands.
    static constexpr float kRockReach = 170.0f;
    static constexpr int kBombChildren = 8;

    ProjectileLogic() = default;
    // Every field but the falling rock's shadow, which belongs to the rock that spawned it.
    ProjectileLogic(const ProjectileLogic& other);

    // Launches; listens for contacts unless it is a bomb.
    void Initialize() override;
    void Update() override;
    // Only the hero's collider counts.
    void OnCollision(BoxCollider* other) override;
    // Aims at the hero (a rock at mTarget), takes its type's speed and damage and starts its clock and
    // trail. Shooters call it again after placing the projectile.
    virtual void Launch();

    // "mType" (a number or a boolean, read when present) with the slider "Projectile type".
    const IFieldTable* GetFieldTable() const override;

    ObjectHandle mPlayer;
    Vec2 mHeading;
    float mSpeed = 0.0f;
    float mDamage = 0.0f;
    float mBurstDistance = kBurstDistance;
    float mPlayerDistance = 0.0f;
    Vec2 mTarget;
    float mTime = 0.0f;
    float mLifeTime = kLifeTime;
    int mType = 0;
    Vec2 mPrevPosition;
    Vec2 mCurPosition;
    ParticleSystem* mParticles = nullptr;
    ObjectHandle mShadow;
    // Set once it has hit, burst, landed or been removed: nothing it does happens twice.
    bool mbSpent = false;

private:
    // Removes the projectile once and marks it spent.
    void Remove();
    void RemoveShadow();
    void Burst();
    void Land();
    // The hero's damage and cry, as a hit or a landing deals them.
    void HurtPlayer(GameObject& player);
    // The unit vector from the owner to a point, or (0, 0) on the point itself.
    Vec2 HeadingTo(const Vec2& point) const;
};
