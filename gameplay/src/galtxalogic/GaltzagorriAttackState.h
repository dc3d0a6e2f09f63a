#pragma once

#include "galtxalogic/GaltzagorriState.h"

// One blow: 0.2 s after entry it strikes the hero once ("damage", three times as hard when buffed) and
// throws him back, wherever he is by then; after 0.5 s it runs again.
class GaltzagorriAttackState : public TGaltzagorriState<GaltzagorriAttackState>
{
public:
    static constexpr float kStrikeTime = 0.2f;
    static constexpr float kAttackLength = 0.5f;
    static constexpr float kBuffedDamageFactor = 3.0f;

    explicit GaltzagorriAttackState(const char* name);
    void OnEnter() override;
    void OnUpdate() override;

    float mTimer = 0.0f;
    bool mbStruck = false;
    Property<float> mDamage{"damage", &mProperties};

private:
    void Strike();
};
