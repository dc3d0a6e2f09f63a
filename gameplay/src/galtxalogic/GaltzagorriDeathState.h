#pragma once

#include "galtxalogic/GaltzagorriState.h"

// The end: the death animation plays, the hero is granted the kill at once and the companion one charge
// when the object goes, shortly before the animation would end.
class GaltzagorriDeathState : public TGaltzagorriState<GaltzagorriDeathState>
{
public:
    // The object goes this long before the animation's end.
    static constexpr float kEarlyRemoval = 0.1f;

    using TGaltzagorriState::TGaltzagorriState;
    void OnEnter() override;
    void OnUpdate() override;

    float mRemainingTime = 0.0f;
    float mTimer = 0.0f;
    bool mbChargeGiven = false;
};
