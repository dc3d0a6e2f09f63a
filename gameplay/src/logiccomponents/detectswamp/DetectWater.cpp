/*
 * Watches whether the hero stands in a turned rectangle around the owner and, if so, switches the
 * shared in-water flag to this zone's value. The flag lives in GameClass, so all zones work on the
 * same state, and a zone acts only when its value differs from the current one. The change is then
 * passed on to the hero's shadow, movement and animation.
 */
#include "logiccomponents/detectswamp/DetectWater.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/Shadow.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "physics/ShapeTests.h"
#include "playerlogic/PlayerMovement.h"
#include "serializer/FieldTable.h"

#include <imgui.h>

namespace
{
const Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

void ReadZone(DetectWater& c, const nlohmann::json& record)
{
    const nlohmann::json& angle = Member(record, "angle");
    // The angle decides whether the record holds a zone at all; without it the current values
    // stay. The size may be missing on its own and then keeps its value.
    if (angle.is_null())
        return;
    c.angle = angle.get<float>();
    c.mbToWater = record.at("mbToWater").get<bool>();
    const nlohmann::json& size = Member(record, "mSize");
    if (!size.is_null())
        c.mSize.FromJson(size);
}

void WriteZone(const DetectWater& c, nlohmann::json& record)
{
    record["angle"] = c.angle;
    record["mbToWater"] = c.mbToWater;
    c.mSize.ToJson(record["mSize"]);
}

void CopyZone(DetectWater& to, const DetectWater& from)
{
    to.angle = from.angle;
    to.mbToWater = from.mbToWater;
    to.mSize = from.mSize;
}

bool SameZone(const DetectWater& a, const DetectWater& b)
{
    return a.angle == b.angle && a.mbToWater == b.mbToWater && a.mSize == b.mSize;
}

bool EditZone(DetectWater& c)
{
    // ImGui reads two floats from this address, so x and y of Vec2 must lie next to each other.
    bool changed = ImGui::DragFloat2(" mSize", &c.mSize.x, 1.0f);
    changed |= ImGui::DragFloat(" mAngle", &c.angle, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::Checkbox(" mbToWater", &c.mbToWater);
    if (c.GetOwner() != nullptr)
        (*RenderManager::GetInstance())
            ->DrawRotatedRect(c.GetOwner()->mPosition, c.angle, c.mSize.x, c.mSize.y, kYellow);
    return changed;
}
} // namespace

const IFieldTable* DetectWater::GetFieldTable() const
{
    using F = Field<DetectWater>;
    // One entry named "angle" carries the angle, the flag and the size through the custom
    // functions.
    static const FieldTable<DetectWater> table{
        F::Custom("angle", &ReadZone, &WriteZone, &CopyZone, &SameZone, &EditZone),
    };
    return &table;
}

void DetectWater::Initialize()
{
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
}

void DetectWater::Update()
{
    GameObject* player = mPlayer.Get();
    // A streamed cell may start before the hero's own cell is built: he is looked for until he is there,
    // and reported once.
    if (player == nullptr && (player = FindLevelObject("player")) != nullptr)
        mPlayer = player->GetHandle();
    if (player == nullptr)
    {
        // The search above repeats on each update, but the latch keeps the report to one per
        // component.
        if (!mbPlayerReported)
        {
            mbPlayerReported = true;
            ReportMissing("mPlayer != nullptr", __FILE__, __LINE__);
        }
        return;
    }
    GameClass& game = **GameClass::GetInstance();
    // Comparing the flag first spares the geometry test and makes a crossing act once: a water
    // zone entered with the flag false sets it to true, and its next update returns here.
    if (mOwner == nullptr || game.mbPlayerInWater == mbToWater ||
        !PointInRotatedRect(player->mPosition, mOwner->mPosition, mSize.x, mSize.y, angle))
        return;
    // Must come before ChangeAnimation below, because AnimationChange::Play reads this flag to
    // choose the "_Water" name.
    game.mbPlayerInWater = mbToWater;
    if (Shadow* shadow = player->GetComponent<Shadow>())
        shadow->mbVisible = !mbToWater;
    if (auto* animation = player->GetComponent<AnimationChange>())
    {
        if (auto* movement = player->GetComponent<PlayerMovement>())
            movement->mbInWater = mbToWater;
        animation->ChangeAnimation("ZodorRun");
    }
}

bool DetectWater::Edit()
{
    // No header of its own: the rows sit among the object's other sections.
    ImGui::PushID(this);
    // The ID pushed above keeps these rows apart from equally labelled ones, and it must be popped
    // before returning.
    const bool changed = GetFieldTable()->Edit(*this, sEditLog);
    ImGui::PopID();
    return changed;
}
