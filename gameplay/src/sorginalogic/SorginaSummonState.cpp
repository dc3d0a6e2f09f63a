/*
 * Runs the summoning and the saving and editing of its two spawn points. OnEnter puts a pentagram
 * at each point and keeps handles to them. OnUpdate waits out "Fury", then creates the enemies,
 * removes the pentagrams through those handles and asks for the idle state. The points are offsets
 * from the witch, and spawning, debug drawing and the saved record all use the same two fields.
 */
#include "sorginalogic/SorginaSummonState.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <imgui.h>
#include <nlohmann/json.hpp>
#include <tuple>

namespace
{
// A missing key leaves the point as it was, so the defaults from the class survive a record
// without it.
void ReadPoint(const nlohmann::json& record, const char* key, Vec2& point)
{
    const nlohmann::json& value = Member(record, key);
    if (value.is_null())
        return;
    point = Vec2(ReadFloat(value, "x"), ReadFloat(value, "y"));
}

nlohmann::json PointJson(const Vec2& point)
{
    return {{"x", point.x}, {"y", point.y}};
}
} // namespace

void SorginaSummonState::OnEnter()
{
    GameObject* owner = StateOwner(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
    mAnimationLength = PlayExact(mAnimation, mAnimationComp, "Fury");
    mTimer = 0.0f;
    mbSummoned = false;
    // Emptied before the early return and the spawns, so a failed spawn cannot leave a handle from
    // an earlier visit.
    mPentagram1 = mPentagram2 = ObjectHandle{};
    if (owner == nullptr)
        return;
    // With the default offsets a witch at (500, 300) gets pentagrams at (300, 300) and (700, 300).
    if (GameObject* pentagram = SpawnAt("Pentagrama", owner->mPosition + spawn1))
        mPentagram1 = pentagram->GetHandle();
    if (GameObject* pentagram = SpawnAt("Pentagrama", owner->mPosition + spawn2))
        mPentagram2 = pentagram->GetHandle();
}

void SorginaSummonState::OnUpdate()
{
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy || mbSummoned)
        return;
    mTimer += FrameTime();
    if (mTimer < mAnimationLength)
        return;
    mbSummoned = true;
    // Worked out from where she is now, which matches the pentagrams as long as she has not moved
    // since OnEnter.
    SpawnAt("Galtzagorri", owner->mPosition + spawn1);
    SpawnAt("Galtzagorri", owner->mPosition + spawn2);
    RemoveObject(mPentagram1.Get());
    RemoveObject(mPentagram2.Get());
    mPentagram1 = mPentagram2 = ObjectHandle{};
    SwitchState(*this, "Sorgina3IdleState");
}

bool SorginaSummonState::Edit()
{
    ImGui::PushID("SorginaSummonState");
    bool changed = false;
    for (auto [label, key, point] :
         {std::tuple{" Spawn point 1", "spawn1", &spawn1}, std::tuple{" Spawn point 2", "spawn2", &spawn2}})
    {
        // Taken before the widget runs, because DragFloat2 writes straight into the point and the
        // edit log needs the old value. It writes two floats from x onward, so y has to follow x
        // directly in Vec2.
        const nlohmann::json before = PointJson(*point);
        const bool moved = ImGui::DragFloat2(label, &point->x, 5.0f);
        TrackFieldEdit(IComp::sEditLog, key, before, PointJson(*point), moved);
        // The widget has already run by this line, so a change to the first point does not keep
        // the second from being drawn.
        changed = changed || moved;
    }
    ImGui::PopID();
    return changed;
}

void SorginaSummonState::DebugDraw()
{
    const GameObject* owner = StateOwner(*this);
    if (owner == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    render.DrawCircle(owner->mPosition + spawn1, 10.0f, 100, Color{1, 0, 0, 1}, 1.0f);
    render.DrawCircle(owner->mPosition + spawn2, 10.0f, 100, Color{1, 0, 0, 1}, 1.0f);
}

void SorginaSummonState::FromJson(const nlohmann::json& record)
{
    ReadPoint(record, "spawn1", spawn1);
    ReadPoint(record, "spawn2", spawn2);
}

void SorginaSummonState::ToJson(nlohmann::json& record)
{
    record["_type"] = "SorginaSummonState";
    record["spawn1"] = PointJson(spawn1);
    record["spawn2"] = PointJson(spawn2);
}
