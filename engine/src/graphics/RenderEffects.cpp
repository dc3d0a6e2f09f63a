// The shadow pass, the outlined targets and the stencil outline pass of a space.
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/CameraComp.h"
#include "graphics/GLCheck.h"
#include "graphics/GetOutlined.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "graphics/Viewport.h"
#include "graphics/renderable.h"
#include "level/space/Space.h"

#include <GL/glew.h>

void RenderManager::GatherEffects(SpaceList* spaces)
{
    GatherVisible(spaces, RawTypeName<Shadow>(), mVisibleShadows);
    GatherVisible(spaces, RawTypeName<ShadowEmitter>(), mVisibleShadowEmitters);
    GatherVisible(spaces, RawTypeName<GetOutlined>(), mVisibleOutlined);
}

bool RenderManager::ShadowsToDraw(Space* space) const
{
    auto cameras = mCameras.find(space);
    auto shadows = mVisibleShadows.find(space);
    if (cameras == mCameras.end() || cameras->second.empty() || shadows == mVisibleShadows.end())
        return false;
    for (const std::vector<IComp*>* list : shadows->second)
        for (IComp* component : *list)
        {
            const auto* shadow = static_cast<const Shadow*>(component);
            if (shadow->mbVisible && shadow->GetOwner() != nullptr && shadow->mModel != nullptr)
                return true;
        }
    return false;
}

bool RenderManager::HasOutlinedTargets(Space* space) const
{
    auto it = mVisibleOutlined.find(space);
    if (it == mVisibleOutlined.end())
        return false;
    for (const std::vector<IComp*>* list : it->second)
        for (IComp* component : *list)
            if (static_cast<GetOutlined*>(component)->GetTarget() != nullptr)
                return true;
    return false;
}

bool RenderManager::OutlinedTargetsEmit(Space* space) const
{
    auto it = mVisibleOutlined.find(space);
    if (it == mVisibleOutlined.end())
        return false;
    for (const std::vector<IComp*>* list : it->second)
        for (IComp* component : *list)
            if (const renderable* target = static_cast<GetOutlined*>(component)->GetTarget())
                if (target->mbEmitOutline)
                    return true;
    return false;
}

void RenderManager::DrawShadowPass(Space* space)
{
    GameClass& game = **GameClass::GetInstance();
    if (space == nullptr || !space->mbDrawShadows || game.mbEditorMode)
        return;
    // Nothing to draw and no outlined target to draw with this pass's view: only what the pass leaves
    // behind is kept, the cameras' viewports and clears and the depth function.
    if (!ShadowsToDraw(space) && !HasOutlinedTargets(space))
    {
        auto cameras = mCameras.find(space);
        if (cameras != mCameras.end())
            for (CameraComp* camera : cameras->second)
                ApplyCameraViewport(*camera);
        glDepthFunc(GL_LEQUAL);
        return;
    }
    glDepthFunc(GL_LESS);
    game.mbEditorMode = true;
    const CellVectors& shadows = mVisibleShadows[space];
    for (CameraComp* camera : mCameras[space])
        DrawShadows(shadows, camera);
    game.mbEditorMode = false;
    glDepthFunc(GL_LEQUAL);
    CHECK_GL();
}

void RenderManager::DrawShadows(const CellVectors& shadowCells, CameraComp* camera)
{
    BindModel(&mQuadModel);
    if (!UseProgram(mQuadProgram))
        return;
    CHECK_GL();
    ApplyCameraViewport(*camera);
    mQuadProgram->SetMatrix("mtxWorldToView", camera->GetViewMatrix());
    for (const std::vector<IComp*>* list : shadowCells)
        for (IComp* component : *list)
            static_cast<Shadow*>(component)->Draw();
}

namespace
{
void SubmitTargets(const RenderManager::CellMap& outlined, Space* space)
{
    auto it = outlined.find(space);
    if (it == outlined.end())
        return;
    for (const std::vector<IComp*>* list : it->second)
        for (IComp* component : *list)
            if (renderable* target = static_cast<GetOutlined*>(component)->GetTarget())
                target->Submit();
}
} // namespace

void RenderManager::DrawOutlinedTargets(Space* space)
{
    // The camera passes draw each target again at the very depth it lays down here: that draw must pass,
    // or a cleaning camera leaves the uncovered part of the target in its clean colour. A space without
    // targets keeps the depth function it has, as the shadow pass left it.
    if (HasOutlinedTargets(space))
        glDepthFunc(GL_LEQUAL);
    // Through the space's own cameras: the view of whatever was drawn last would put the depth elsewhere.
    auto cameras = mCameras.find(space);
    if (cameras == mCameras.end())
        return;
    const Window* window = (*GameClass::GetInstance())->mWindow;
    for (CameraComp* camera : cameras->second)
    {
        if (window != nullptr)
        {
            const float w = window->mWidth;
            const float h = window->mHeight;
            Viewport viewport;
            viewport.mPos = {camera->mViewport.mPos.x * w, camera->mViewport.mPos.y * h};
            viewport.mDimensions = {camera->mViewport.mDimensions.x * w, camera->mViewport.mDimensions.y * h};
            viewport.Apply(w, h);
        }
        SetViewMatrix(camera->GetViewMatrix());
        SubmitTargets(mVisibleOutlined, space);
        DrawSorted(space);
    }
}

void RenderManager::DrawOutlinePass(Space* space)
{
    CHECK_GL();
    // Without a target the pass draws nothing; the state it leaves is kept.
    if (!HasOutlinedTargets(space))
    {
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilMask(0xff);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    mbOutlinePass = true;
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilMask(0);
    glDisable(GL_DEPTH_TEST);
    UseProgram(mOutlineProgram);
    CHECK_GL();
    BindModel(&mQuadModel);
    CHECK_GL();
    SubmitTargets(mVisibleOutlined, space);
    DrawSorted(space);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilMask(0xff);
    glEnable(GL_DEPTH_TEST);
    mbOutlinePass = false;
    CHECK_GL();
}
