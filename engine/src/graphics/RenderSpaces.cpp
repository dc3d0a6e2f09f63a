// The game frame: the visible sets gathered around each space's camera, each visible space drawn into its
// framebuffer through its cameras, the composite into the level framebuffer and the letterboxed window;
// and the editor's view of its editable spaces.
#include "Config.h"
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/CameraComp.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ScreenPass.h"
#include "graphics/Viewport.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/renderable.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <GL/glew.h>

namespace
{
// Appends, for each cell of the range that has one, the list listOf(cell) gives (null: none).
template <typename ListOf>
void GatherCells(Space* space, const CellRange& range, ListOf listOf, RenderManager::CellVectors& out)
{
    for (float y = range.mFirst.y; y >= range.mLast.y; y -= Space::CellSize)
        for (float x = range.mFirst.x; x <= range.mLast.x; x += Space::CellSize)
        {
            auto cell = space->mCells.find(Vec2{x, y});
            if (cell == space->mCells.end())
                continue;
            if (std::vector<IComp*>* list = listOf(cell->second))
                out.push_back(list);
        }
}

template <typename ListOf> void GatherSpaces(SpaceList* spaces, ListOf listOf, RenderManager::CellMap& out)
{
    for (auto& [space, cells] : out)
        cells.clear();
    if (spaces == nullptr)
        return;
    for (Space* space : spaces->mSpaces)
    {
        const CellRange range = Space::GetVisibleCells(space);
        if (!range.mbHasCamera)
            continue;
        // Existing entries are refilled in place, so a steady frame allocates nothing.
        auto it = out.find(space);
        if (it != out.end())
            GatherCells(space, range, listOf, it->second);
        else
        {
            RenderManager::CellVectors found;
            GatherCells(space, range, listOf, found);
            if (!found.empty())
                out.emplace(space, std::move(found));
        }
    }
}

auto ListOfType(const char* key)
{
    return [key](GridCell& cell) -> std::vector<IComp*>*
    {
        auto list = cell.mComponents.find(std::string_view(key));
        return list != cell.mComponents.end() ? &list->second : nullptr;
    };
}

auto ListOfCategory(ComponentCategory category)
{
    return [category](GridCell& cell) -> std::vector<IComp*>*
    {
        std::vector<IComp*>& list = cell.Category(category);
        return list.empty() ? nullptr : &list;
    };
}
} // namespace

void RenderManager::GatherVisible(Space* space, const CellRange& range, const char* key, CellVectors& out)
{
    GatherCells(space, range, ListOfType(key), out);
}

void RenderManager::GatherVisible(SpaceList* spaces, const char* key, CellMap& out)
{
    GatherSpaces(spaces, ListOfType(key), out);
}

void RenderManager::GatherVisible(SpaceList* spaces, ComponentCategory category, CellMap& out)
{
    GatherSpaces(spaces, ListOfCategory(category), out);
}

void RenderManager::Update()
{
    SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    GatherEffects(spaces);
    // Every drawable type, a game's own subclass of one included, by its category.
    GatherVisible(spaces, ComponentCategory::Drawable, mVisibleRenderables);
}

void RenderManager::DrawSpaces(SpaceList* spaces)
{
    if (spaces == nullptr)
        return;
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    glEnable(GL_DEPTH_TEST);
    for (Space* space : spaces->mSpaces)
        DrawSpace(space);
    glDisable(GL_DEPTH_TEST);

    BindFrameBuffer(&spaces->mFrameBuffer);
    glDisable(GL_BLEND);
    // Cleared even when no space has a framebuffer of its own, so the level picture never shows stale
    // or undefined contents.
    ScreenPass::ApplyWindowViewport(window);
    ScreenPass::Clear(1.0f, 1.0f, 1.0f, 1.0f);
    for (Space* space : spaces->mSpaces)
        if (space->mbVisible && space->mbUseFrameBuffer)
            DrawScreenQuad(space->mFrameBuffer.mColorTexture);
    glEnable(GL_BLEND);
}

void RenderManager::DrawSpace(Space* space)
{
    if (!space->mbVisible)
        return;
    if (space->mbUseFrameBuffer)
    {
        BindFrameBuffer(&space->mFrameBuffer);
        ScreenPass::ApplyWindowViewport(*(*GameClass::GetInstance())->mWindow);
        ScreenPass::Clear(1.0f, 1.0f, 1.0f, 0.0f);
    }
    SetBlendMode(space->mBlendMode);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawShadowPass(space);
    // Shadows lie at depth 0, nearer than everything; they must not hide what stands on them.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawOutlinedTargets(space);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // A camera with nothing in view still clears its viewport, so an empty view shows its clean colour.
    static const CellVectors kNothingVisible;
    auto cameras = mCameras.find(space);
    auto visible = mVisibleRenderables.find(space);
    const CellVectors& cells = visible != mVisibleRenderables.end() ? visible->second : kNothingVisible;
    if (cameras != mCameras.end())
        for (CameraComp* camera : cameras->second)
            DrawCamera(cells, camera);
    if (space->mbDrawOutlines)
        DrawOutlinePass(space);
}

void RenderManager::DrawCamera(const CellVectors& cells, CameraComp* camera)
{
    CHECK_GL();
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    const float w = window.mWidth;
    const float h = window.mHeight;
    Viewport viewport;
    viewport.mPos = {camera->mViewport.mPos.x * w, camera->mViewport.mPos.y * h};
    viewport.mDimensions = {camera->mViewport.mDimensions.x * w, camera->mViewport.mDimensions.y * h};
    viewport.Apply(w, h);
    if (camera->mbClean)
    {
        const Color& c = camera->mCleanColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    SetViewMatrix(camera->GetViewMatrix());
    for (const std::vector<IComp*>* list : cells)
        for (IComp* component : *list)
        {
            if (component == nullptr || component->GetOwner() == nullptr)
                continue;
            static_cast<renderable*>(component)->Submit();
            CHECK_GL();
        }
    DrawSorted(camera->mRegisteredSpace);
    (*ParticleManager::GetInstance())->Draw();
}

void RenderManager::FlushDebugLines(CameraComp* camera)
{
    FlushDebugLines(camera != nullptr ? camera->GetViewMatrix() : (*Camera::GetInstance())->GetWorldToNDC());
}

void RenderManager::PresentGameFrame(SpaceList* spaces)
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    DrawSpaces(spaces);
    ScreenPass::BindDefaultFramebuffer();
    ScreenPass::ApplyWindowViewport(window);
    ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPass::SetBlending(false);
    ScreenPass::ApplyLetterbox(window);
    if (spaces != nullptr)
        DrawScreenQuad(spaces->mFrameBuffer.mColorTexture);
    for (auto& [space, cameras] : mCameras)
        for (CameraComp* camera : cameras)
            if (camera->mbDrawDebug)
                FlushDebugLines(camera);
    ScreenPass::SetBlending(true);
}

void RenderManager::DrawEditor()
{
    glEnable(GL_DEPTH_TEST);
    BindModel(&mQuadModel);
    glClearColor(0.2f, 0.3f, 0.3f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mbOutlinePass = false;
    const Camera& camera = **Camera::GetInstance();
    SetViewMatrix(camera.GetWorldToNDC());
    const float r = camera.mSize.x;
    for (auto& [space, list] : mRenderables)
    {
        if (space != nullptr && space->mbEditable)
            for (renderable* component : list)
            {
                const GameObject* owner = component->GetOwner();
                if (owner != nullptr && (owner->mPosition - camera.mPosition).LengthSq() < r * r)
                    component->Submit();
            }
        DrawSorted(space);
    }
    glDisable(GL_DEPTH_TEST);
}
