#include "logiccomponents/DissapearOvertime.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "serializer/JsonRead.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

void DissapearOvertime::Initialize()
{
    mTime = 0.0f;
    mWaitTime = 0.0f;
    mSprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
}

void DissapearOvertime::Update()
{
    const float dt = FrameTime();
    if (fade_after_time)
    {
        mWaitTime += dt;
        if (timer_before_fade <= mWaitTime)
            fade_after_time = false;
    }
    else
        mTime += dt;
    if (mbFadeOut && mSprite != nullptr)
        // Without a fade time there is nothing to fade over: the object goes at once.
        mSprite->mModColor.a = mTotalTime > 0.0f ? 1.0f - mTime / mTotalTime : 0.0f;
    if (mTime > mTotalTime)
        RemoveObject(mOwner);
}

bool DissapearOvertime::Edit()
{
    const HeaderState state = BeginEditHeader("DissapearOvertime");
    if (state != HeaderState::Open)
        return state == HeaderState::Removed;
    bool changed = ImGui::InputFloat(" FadeOut Time", &mTotalTime, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::Checkbox(" Activate Sprite FadeOut", &mbFadeOut);
    changed |= ImGui::Checkbox(" Fade Out After Time", &fade_after_time);
    if (fade_after_time)
        changed |= ImGui::InputFloat(" Time Before Fade", &timer_before_fade, 0.0f, 0.0f, "%.3f");
    EndEditHeader();
    return changed;
}

void DissapearOvertime::FromJson(const nlohmann::json& record)
{
    if (record.contains("mTotalTime"))
        mTotalTime = ReadFloat(record, "mTotalTime");
    if (record.contains("timer_before_fade"))
        timer_before_fade = ReadFloat(record, "timer_before_fade");
    if (record.contains("mbFadeOut"))
        mbFadeOut = Member(record, "mbFadeOut").get<bool>();
    if (record.contains("fade_after_time"))
        fade_after_time = Member(record, "fade_after_time").get<bool>();
}

void DissapearOvertime::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["mTotalTime"] = static_cast<double>(mTotalTime);
    record["timer_before_fade"] = static_cast<double>(timer_before_fade);
    record["mbFadeOut"] = mbFadeOut;
    record["fade_after_time"] = fade_after_time;
}

void DissapearOvertime::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<DissapearOvertime*>(other);
    if (source == nullptr)
        return;
    mTotalTime = source->mTotalTime;
    timer_before_fade = source->timer_before_fade;
    mbFadeOut = source->mbFadeOut;
    fade_after_time = source->fade_after_time;
}

bool DissapearOvertime::Equals(IComp* other)
{
    auto* o = dynamic_cast<DissapearOvertime*>(other);
    return o != nullptr && o->mTotalTime == mTotalTime && o->timer_before_fade == timer_before_fade &&
           o->mbFadeOut == mbFadeOut && o->fade_after_time == fade_after_time;
}
