/*
 * Runs two clocks one after the other: mWaitTime while fade_after_time is set, then mTime, which
 * drives both the fade and the removal.
 */
#include "logiccomponents/DissapearOvertime.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "serializer/FieldTable.h"

namespace
{
bool WaitsBeforeFading(const DissapearOvertime& fade)
{
    return fade.fade_after_time;
}
} // namespace

const IFieldTable* DissapearOvertime::GetFieldTable() const
{
    using F = Field<DissapearOvertime>;
    static const FieldTable<DissapearOvertime> table{
        F("mTotalTime", &DissapearOvertime::mTotalTime).Label(" FadeOut Time").Optional(),
        F("mbFadeOut", &DissapearOvertime::mbFadeOut).Label(" Activate Sprite FadeOut").Optional(),
        F("fade_after_time", &DissapearOvertime::fade_after_time).Label(" Fade Out After Time").Optional(),
        F("timer_before_fade", &DissapearOvertime::timer_before_fade)
            .Label(" Time Before Fade")
            .Optional()
            .ShowIf(&WaitsBeforeFading),
    };
    return &table;
}

void DissapearOvertime::Initialize()
{
    mTime = 0.0f;
    mWaitTime = 0.0f;
}

void DissapearOvertime::Update()
{
    const float dt = FrameTime();
    if (fade_after_time)
    {
        mWaitTime += dt;
        // Ends the wait. mTime begins to count in the next update, as this one has already taken
        // the waiting branch.
        if (timer_before_fade <= mWaitTime)
            fade_after_time = false;
    }
    else
        mTime += dt;
    Sprite* sprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
    // With mTotalTime 4 and mTime 1 the alpha is 1 - 1 / 4 = 0.75. Only the alpha is written, so
    // the sprite keeps its tint.
    if (mbFadeOut && sprite != nullptr)
        // Without a fade time there is nothing to fade over: the object goes at once.
        sprite->mModColor.a = mTotalTime > 0.0f ? 1.0f - mTime / mTotalTime : 0.0f;
    // While the wait lasts mTime stays at 0, so even a total time of 0 does not remove the object
    // early.
    if (mTime > mTotalTime)
        RemoveObject(mOwner);
}
