/*
 * Ties a scene camera to the render manager: Initialize registers it under its owner's space,
 * Shutdown takes it out by the same key, and the destructor calls Shutdown again in case it did
 * not run. The view matrix is computed from the owner on every call, so moving the owner moves the
 * view with no update step.
 */
#include "graphics/CameraComp.h"

#include "GameObject.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "level/space/Space.h"
#include "serializer/FieldTable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

CameraComp::CameraComp()
{
    mViewport.mDimensions = {1.0f, 1.0f};
}

// The registration fields keep their defaults; a copied flag would make the copy's destructor
// remove a camera that was never added.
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
    // A repeated Initialize leaves the old space first, so a changed "mSceneSpace" takes effect
    // and the camera is not added twice.
    CameraComp::Shutdown();
    mRegisteredSpace = mOwner != nullptr ? FindLevelSpace(mOwner->mSceneSpace) : nullptr;
    (*RenderManager::GetInstance())->AddCamera(mRegisteredSpace, this);
    mbRegistered = true;
}

void CameraComp::Shutdown()
{
    // The flag decides, not the pointer, because a camera without a space is registered under
    // null.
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

namespace
{
bool EditViewport(CameraComp& camera)
{
    bool changed = ImGui::DragFloat2("VP Center", &camera.mViewport.mPos.x);
    // The |= still draws this row in a frame where the centre changed; a short-circuiting || would
    // skip it.
    changed |= ImGui::DragFloat2("VP Size", &camera.mViewport.mDimensions.x);
    return changed;
}

bool IsClearing(const CameraComp& camera)
{
    return camera.mbClean;
}

// Showing debug lines is not an edit of the level.
bool EditDebugSwitch(CameraComp& camera)
{
    ImGui::Checkbox("DrawDebugLines", &camera.mbDrawDebug);
    return false;
}
} // namespace

const IFieldTable* CameraComp::GetFieldTable() const
{
    using F = Field<CameraComp>;
    static const FieldTable<CameraComp> table{
        F("mViewSize", &CameraComp::mViewSize).Label("ViewScale"),
        F("mViewport", &CameraComp::mViewport).EditWith(&EditViewport),
        F("mbClean", &CameraComp::mbClean).Label("Clear Viewport").NotCompared(),
        F("mCleanColor", &CameraComp::mCleanColor).Label("CleanColor").ShowIf(&IsClearing).NotCompared(),
        F("mbDrawDebug", &CameraComp::mbDrawDebug).EditWith(&EditDebugSwitch).NotCompared(),
    };
    return &table;
}

bool CameraComp::Edit()
{
    return EditFields("Camera");
}
