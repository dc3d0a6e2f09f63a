#include "galtxalogic/GaltzagorriSpawner.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"

#include <cstdlib>

void GaltzagorriSpawner::Update()
{
    mTimer += FrameTime();
    if (mTimer <= kPeriod)
        return;
    mTimer = 0.0f;
    if (mOwner == nullptr)
        return;
    GameObject* enemy = CreateFromArchetype("Galtzagorri");
    if (enemy == nullptr)
        return;
    // x is drawn first, so a seeded run places every enemy on the same spot.
    const float x = static_cast<float>(std::rand() % kSpread - kSpread / 2);
    const float y = static_cast<float>(std::rand() % kSpread - kSpread / 2);
    const Vec2 at = mOwner->mPosition + Vec2(x, y);
    enemy->UpdateCell(enemy->mPosition, at);
    enemy->mPosition = at;
}
