#include "graphics/CameraComp.h"

#include "GameObject.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "level/space/Space.h"
#include "serializer/JsonRead.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

CameraComp::CameraComp()
{
    mViewport.mDimensions = {1.0f, 1.0f};
}

CameraComp::CameraComp(const CameraComp& other)
    : TComp(other), mViewSize(other.mViewSize), mViewport(other.mViewport), mCleanColor(other.mCleanColor),
      mbClean(other.mbClean), mbDrawDebug(other.mbDrawDebug)
{
}

CameraComp::~CameraComp()
{
    CameraComp::Shutdown();
}

void CameraComp::Initialize()
{
    CameraComp::Shutdown();
    mRegisteredSpace = mOwner != nullptr ? FindLevelSpace(mOwner->mSceneSpace) : nullptr;
    (*RenderManager::GetInstance())->AddCamera(mRegisteredSpace, this);
    mbRegistered = true;
}

void CameraComp::Shutdown()
{
    if (!mbRegistered)
        return;
    (*RenderManager::GetInstance())->RemoveCamera(mRegisteredSpace, this);
    mbRegistered = false;
    mRegisteredSpace = nullptr;
}

Mat4 CameraComp::GetViewMatrix() const
{
    if (mOwner == nullptr)
        return WorldToView({}, 0.0f, mViewSize);
    return WorldToView(mOwner->mPosition, mOwner->mRotation, mViewSize);
}

void CameraComp::DebugDraw()
{
    if (mOwner != nullptr)
        (*RenderManager::GetInstance())
            ->DrawRotatedRect(mOwner->mPosition, mOwner->mRotation, mViewSize.x, mViewSize.y, {1, 1, 1, 1});
}

bool CameraComp::Edit()
{
    const HeaderState state = BeginEditHeader("Camera");
    if (state != HeaderState::Open)
        return state == HeaderState::Removed;
    bool changed = ImGui::DragFloat2("ViewScale", &mViewSize.x);
    changed |= ImGui::DragFloat2("VP Center", &mViewport.mPos.x);
    changed |= ImGui::DragFloat2("VP Size", &mViewport.mDimensions.x);
    changed |= ImGui::Checkbox("Clear Viewport", &mbClean);
    if (mbClean)
        changed |=
            ImGui::ColorEdit4("CleanColor", &mCleanColor.r, (*RenderManager::GetInstance())->mColorEditFlags);
    // Showing debug lines is not an edit of the level.
    ImGui::Checkbox("DrawDebugLines", &mbDrawDebug);
    EndEditHeader();
    return changed;
}

void CameraComp::FromJson(const nlohmann::json& record)
{
    mViewSize.FromJson(Member(record, "mViewSize"));
    mbClean = Member(record, "mbClean").get<bool>();
    mViewport.FromJson(Member(record, "mViewport"));
    mCleanColor.FromJson(Member(record, "mCleanColor"));
    mbDrawDebug = Member(record, "mbDrawDebug").get<bool>();
}

void CameraComp::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    mViewSize.ToJson(record["mViewSize"]);
    record["mbClean"] = mbClean;
    mViewport.ToJson(record["mViewport"]);
    mCleanColor.ToJson(record["mCleanColor"]);
    record["mbDrawDebug"] = mbDrawDebug;
}

void CameraComp::CopyFrom(IComp* other)
{
    auto* camera = dynamic_cast<CameraComp*>(other);
    if (camera == nullptr)
        return;
    mViewSize = camera->mViewSize;
    mViewport = camera->mViewport;
    mCleanColor = camera->mCleanColor;
    mbClean = camera->mbClean;
    mbDrawDebug = camera->mbDrawDebug;
}

bool CameraComp::Equals(IComp* other)
{
    auto* camera = dynamic_cast<CameraComp*>(other);
    return camera != nullptr && camera->mViewSize == mViewSize && camera->mViewport == mViewport;
}
