#pragma once

#include "ILogic.h"

// Hit points of the hero and of every enemy. TakeDamage decides whether a blow counts; the characters'
// states read the health and decide on death themselves. Nothing is saved: the hero's health is set by
// Initialize, an enemy's by its own logic.
class Health : public THeaderOnly<Health, ILogic>
{
public:
    // The hero starts at 100; the maximum is whatever the health is now.
    void Initialize() override;
    // Lowers the recent-damage flag 6 s after it was raised.
    void Update() override;
    // A blow, unless the hero is invulnerable, the health is already gone or an enemy is immune. A blow on
    // the hero is reported to the HUD.
    void TakeDamage(float damage);

    bool mbInvulnerable = false;
    bool mbImmune = false;
    float mHitPoints = 0.0f;
    float mMaxHitPoints = 0.0f;
    bool mbDamaged = false;
    bool mbRestartDamagedTimer = false;
    double mDamagedTimer = 0.0;

    static constexpr float kPlayerHitPoints = 100.0f;
    static constexpr double kDamagedWindow = 6.0;
};
