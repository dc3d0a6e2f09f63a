#pragma once

#include "ObjectHandle.h"
#include "galtxalogic/GaltzagorriState.h"

// Waiting: the Galtzagorri wakes when the hero comes within "activation" (5000 for one a wave spawned) or
// when an alarm touched it, and then spawns an alarm of its own that wakes the ones around it. Every entry
// heals it to 20 of 20.
class GaltzagorriIddleState : public TGaltzagorriState<GaltzagorriIddleState>
{
public:
    static constexpr float kActivation = 1250.0f;
    static constexpr float kWaveActivation = 5000.0f;

    explicit GaltzagorriIddleState(const char* name);
    void OnEnter() override;
    void OnUpdate() override;

    // The last alarm it spawned.
    ObjectHandle mTrigger;
    Property<float> mActivation{"activation", &mProperties};
};
