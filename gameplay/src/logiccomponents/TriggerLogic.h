#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

// An alarm: every enemy that touches its object is alerted. Nothing is saved.
class TriggerLogic : public THeaderOnly<TriggerLogic, ILogic>
{
public:
    // Listens for the contacts of its object.
    void Initialize() override;
    void Update() override {}
    // An Enemy-tagged object is alerted and remembered; other tags are ignored.
    void OnCollision(BoxCollider* other) override;

    // The last enemy alerted; null once it is gone.
    ObjectHandle mLastEnemy;
};
