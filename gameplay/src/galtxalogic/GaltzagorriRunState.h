#pragma once

#include "galtxalogic/GaltzagorriState.h"

// The chase: the Galtzagorri runs straight at the hero until he is within its attack range (150, 300 when
// buffed), turns the forest's calm music into its fight music and holds it there, and gives up beyond 2500.
class GaltzagorriRunState : public TGaltzagorriState<GaltzagorriRunState>
{
public:
    static constexpr float kAttackRange = 150.0f;
    static constexpr float kBuffedAttackRange = 300.0f;
    static constexpr float kBuffedSpeedFactor = 0.75f;
    static constexpr float kGiveUpDistance = 2500.0f;

    explicit GaltzagorriRunState(const char* name);
    void OnEnter() override;
    void OnUpdate() override;

    float mRunTimer = 0.0f;
    float mAttackRange = kAttackRange;
    // Units per update, not per second.
    Property<float> mVelocity{"mVelocity", &mProperties};
    // Carried for the files' sake; nothing reads them.
    Property<float> mAttackDistance{"attack_distance", &mProperties};
    Property<float> mChangeTime{"ChangeTime", &mProperties};

private:
    // Calm forest music becomes the fight music; the return timer stays at 0 while it runs.
    void KeepFightMusic(bool onEntry);
};
