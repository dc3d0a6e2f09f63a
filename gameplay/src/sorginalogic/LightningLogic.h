#pragma once

#include "ILogic.h"

// A thunder's bolt: the first touch of the hero costs him 20 hit points (his invulnerability applies);
// every later contact does nothing. Nothing is saved.
class LightningLogic : public THeaderOnly<LightningLogic, ILogic>
{
public:
    static constexpr float kDamage = 20.0f;

    void Initialize() override;
    void Update() override {}
    void OnCollision(BoxCollider* other) override;

    bool mbHit = false;
};
