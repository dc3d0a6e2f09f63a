#include "CameraJoint.h"

#include "CameraLogic.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderManager.h"
#include "level/editor/EditorFlags.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
constexpr float kGrabRadius = 70.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void ReadOptionalFloat(const nlohmann::json& record, const char* key, float& value)
{
    if (record.contains(key))
        value = ReadFloat(record, key);
}

void ReadOptionalBool(const nlohmann::json& record, const char* key, bool& value)
{
    if (record.contains(key))
        value = Member(record, key).get<bool>();
}

void ReadOptionalVec(const nlohmann::json& record, const char* key, Vec2& value)
{
    if (record.contains(key))
        value.FromJson(Member(record, key));
}
} // namespace

CameraJoint::~CameraJoint()
{
    if (mRegistered.mbOn)
        if (CameraLogic* director = CameraLogic::Existing())
            director->RemoveJoint(this);
}

void CameraJoint::Initialize()
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    Space* main = spaces != nullptr ? spaces->GetSpace("MainArea") : nullptr;
    mMainCamera = (*SpacePartitioning::GetInstance())->GetCamera(main);
    mPlayer = FindLevelObject("player");
    const Vec2 position = mOwner != nullptr ? mOwner->mPosition : Vec2();
    if (end_joint == Vec2())
        end_joint = position;
    if (init_joint == Vec2())
        init_joint = position;
    mPoint = position;
    if (!mRegistered.mbOn)
    {
        (*CameraLogic::GetInstance())->AddJoint(this);
        mRegistered.mbOn = true;
    }
}

void CameraJoint::Update()
{
    if (!multiple_joints || mPlayer == nullptr)
    {
        if (mOwner != nullptr)
            mPoint = mOwner->mPosition;
        return;
    }
    const Vec2 hero = mPlayer->mPosition;
    mPoint = {std::clamp(hero.x, std::min(init_joint.x, end_joint.x), std::max(init_joint.x, end_joint.x)),
              std::clamp(hero.y, std::min(init_joint.y, end_joint.y), std::max(init_joint.y, end_joint.y))};
}

void CameraJoint::Shutdown()
{
    if (mRegistered.mbOn)
        if (CameraLogic* director = CameraLogic::Existing())
            director->RemoveJoint(this);
    mRegistered.mbOn = false;
}

void CameraJoint::FromJson(const nlohmann::json& record)
{
    ReadOptionalVec(record, "end_joint", end_joint);
    ReadOptionalVec(record, "init_joint", init_joint);
    ReadOptionalFloat(record, "scale_speed", scale_speed);
    ReadOptionalFloat(record, "move_speed", move_speed);
    ReadOptionalFloat(record, "range", range);
    ReadOptionalFloat(record, "scalar", scalar);
    ReadOptionalBool(record, "multiple_joints", multiple_joints);
    ReadOptionalBool(record, "cinematic", cinematic);
}

void CameraJoint::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    end_joint.ToJson(record["end_joint"]);
    init_joint.ToJson(record["init_joint"]);
    record["scale_speed"] = static_cast<double>(scale_speed);
    record["move_speed"] = static_cast<double>(move_speed);
    record["range"] = static_cast<double>(range);
    record["scalar"] = static_cast<double>(scalar);
    record["multiple_joints"] = multiple_joints;
    record["cinematic"] = cinematic;
}

void CameraJoint::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<CameraJoint*>(other);
    if (source == nullptr || source == this)
        return;
    end_joint = source->end_joint;
    init_joint = source->init_joint;
    scale_speed = source->scale_speed;
    move_speed = source->move_speed;
    range = source->range;
    scalar = source->scalar;
    multiple_joints = source->multiple_joints;
    cinematic = source->cinematic;
}

bool CameraJoint::Equals(IComp* other)
{
    auto* o = dynamic_cast<CameraJoint*>(other);
    return o != nullptr && o->end_joint == end_joint && o->init_joint == init_joint &&
           o->scale_speed == scale_speed && o->move_speed == move_speed && o->range == range &&
           o->scalar == scalar && o->multiple_joints == multiple_joints && o->cinematic == cinematic;
}

bool CameraJoint::Edit()
{
    const HeaderState state = BeginEditHeader("CameraJoint");
    if (state != HeaderState::Open)
        return state == HeaderState::Removed;
    bool changed = ImGui::InputFloat("Range", &range, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Scalar", &scalar, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Move Speed", &move_speed, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Scale Speed", &scale_speed, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::Checkbox("Cinematic ", &cinematic);
    changed |= ImGui::Checkbox("Multiple joints", &multiple_joints);
    if (multiple_joints)
    {
        changed |= ImGui::InputFloat2("Second joint", &end_joint.x);
        changed |= ImGui::InputFloat2("init joint", &init_joint.x);
        DragHandles();
    }
    DrawHandles();
    EndEditHeader();
    return changed;
}

void CameraJoint::DrawHandles()
{
    RenderManager& render = **RenderManager::GetInstance();
    const Vec2 view = mMainCamera != nullptr ? mMainCamera->mViewSize * scalar : Vec2();
    if (!multiple_joints)
    {
        const Vec2 at = mOwner != nullptr ? mOwner->mPosition : Vec2();
        render.DrawCircle(at, 2.0f * range, 40, kWhite, 1.0f);
        render.DrawRect(at, view, kWhite);
        return;
    }
    for (const Vec2& point : {end_joint, init_joint})
    {
        for (float diameter : {70.0f, 50.0f, 30.0f})
            render.DrawCircle(point, diameter, 20, kWhite, 1.0f);
        render.DrawCircle(point, 2.0f * range, 40, kWhite, 1.0f);
        render.DrawRect(point, view, kWhite);
    }
    render.AddDebugLine(end_joint, init_joint, kWhite);
}

void CameraJoint::DragHandles()
{
    const InputHandler& input = **InputHandler::GetInstance();
    const Vec2 mouse = input.GetMouseWorldPosition();
    const bool down = input.mMouseCurrent[0];
    if (down && !input.mMousePrevious[0] && !mDragging.mbOn)
    {
        // The second point is tested first.
        if ((mouse - end_joint).Length() <= kGrabRadius)
            mbHandle = true;
        else if ((mouse - init_joint).Length() <= kGrabRadius)
            mbHandle = false;
        else
            return;
        mDragging.mbOn = true;
        EditorHandleDragging = true;
    }
    if (!mDragging.mbOn)
        return;
    if (!down)
    {
        mDragging.mbOn = false;
        EditorHandleDragging = false;
        return;
    }
    (mbHandle ? end_joint : init_joint) = mouse;
}
