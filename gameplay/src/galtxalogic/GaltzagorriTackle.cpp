/*
 * Slides the Galtzagorri in a straight line whose direction is fixed at entry, so later moves of
 * the hero do not bend it. The stored vector points at the hero and is negated for each step.
 */
#include "galtxalogic/GaltzagorriTackle.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"

Galtzagorri_Tackle::Galtzagorri_Tackle(const char* name) : TGaltzagorriState(name)
{
    mDisplacementTime.value = 0.2f;
    mVelocity.value = 30.0f;
}

void Galtzagorri_Tackle::OnEnter()
{
    mTimer = 0.0f;
    if (FindLogic() == nullptr)
        return;
    const GameObject* owner = GetOwner();
    const GameObject* player = mLogic->GetPlayer();
    const Vec2 toPlayer =
        owner != nullptr && player != nullptr ? player->mPosition - owner->mPosition : Vec2();
    const float length = toPlayer.Length();
    // On the hero's very spot there is no away: it is not pushed.
    mAwayDirection = length > 0.0f ? toPlayer / length : Vec2();
    if (mLogic->mEnemyLogic != nullptr)
        mLogic->mEnemyLogic->ConsumeHit();
}

void Galtzagorri_Tackle::OnUpdate()
{
    // The time is tested before it is advanced, so the first update always slides for a positive
    // duration. With 0.2 s and frames of 0.125 s it slides at 0 and 0.125, 60 units in all, and
    // switches at 0.25.
    if (mDisplacementTime.value >= mTimer)
    {
        if (GameObject* owner = GetOwner())
            owner->Move(-mAwayDirection, mVelocity.value);
    }
    else
        SwitchTo("GaltzagorriRunState");
    mTimer += FrameTime();
}
