// The game frame: the visible sets gathered around each space's camera, each visible space drawn into its
// framebuffer through its cameras, the composite into the level framebuffer and the letterboxed window;
// and the editor's view of its editable spaces.
#include "Config.h"
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/CameraComp.h"
#include "graphics/FrameBuffer.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ScreenPass.h"
#include "graphics/Sprite.h"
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

FrameBuffer* RenderManager::DrawSpaces(SpaceList* spaces)
{
    if (spaces == nullptr)
        return nullptr;
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    glEnable(GL_DEPTH_TEST);
    Space* last = nullptr;
    for (Space* space : spaces->mSpaces)
    {
        DrawSpace(space);
        if (space->mbVisible && space->mbUseFrameBuffer)
            last = space;
    }
    glDisable(GL_DEPTH_TEST);

    // The composite copies every space's picture over the whole level target with blending off, so each one
    // replaces everything before it, the white clear included: the level's picture is the last composited
    // space's own, which is presented as it is, without the copy.
    FrameBuffer* picture = last != nullptr ? &last->mFrameBuffer : &spaces->mFrameBuffer;
    if (last == nullptr)
    {
        BindFrameBuffer(&spaces->mFrameBuffer);
        // Cleared even when no space has a framebuffer of its own, so the level picture never shows stale
        // or undefined contents.
        ScreenPass::ApplyWindowViewport(window);
        ScreenPass::Clear(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glEnable(GL_BLEND);
    return picture;
}

void RenderManager::DrawSpace(Space* space)
{
    if (!space->mbVisible)
        return;
    GameClass& game = **GameClass::GetInstance();
    auto cameras = mCameras.find(space);
    auto visible = mVisibleRenderables.find(space);
    const bool cameraPasses =
        cameras != mCameras.end() && visible != mVisibleRenderables.end() && !visible->second.empty();
    const bool targets = HasOutlinedTargets(space);
    const bool outlines = space->mbDrawOutlines && targets;
    const bool shadowPass = space->mbDrawShadows && !game.mbEditorMode;
    const bool shadowsDraw = shadowPass && ShadowsToDraw(space);

    // The stencil only means something to an outline pass, which clears it itself right before the camera
    // passes mark it; so every depth clear takes the stencil along, which makes it a plain fill of the
    // depth-stencil buffer instead of a masked rewrite of every pixel.
    glStencilMask(0xff);
    glClearStencil(0);
    if (space->mbUseFrameBuffer)
    {
        if (space == mWindowSpace)
        {
            ScreenPass::BindDefaultFramebuffer();
            mBoundFrameBuffer = 0;
        }
        else
            BindFrameBuffer(&space->mFrameBuffer);
        ScreenPass::ApplyWindowViewport(*game.mWindow);
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    SetBlendMode(space->mBlendMode);
    // Shadows test depth among themselves, so they start from a cleared buffer; a space's own framebuffer
    // was just cleared.
    if (shadowPass && !space->mbUseFrameBuffer)
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawShadowPass(space);
    // Shadows lie at depth 0, nearer than everything; they must not hide what stands on them. Depth that
    // nothing drew into since the last clear needs no other, nor does depth that nothing will test.
    if ((shadowsDraw || !space->mbUseFrameBuffer) && (targets || cameraPasses))
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The stencil is clear here whenever there are targets, and a target's draw marks it only when the
    // target emits outlines itself (sprites and skeletons set the stencil mask by that; it is held at 0
    // for anything else): only then must a stencil clear, a masked rewrite of the whole buffer, wipe the
    // marks before the camera passes.
    glStencilMask(0);
    DrawOutlinedTargets(space);
    glStencilMask(0xff);
    if (outlines && OutlinedTargetsEmit(space))
        glClear(GL_STENCIL_BUFFER_BIT);

    // Only an outline pass reads what the camera passes mark; without one the stencil test would cost every
    // fragment a stencil update for nothing.
    if (!outlines)
        glDisable(GL_STENCIL_TEST);
    // A camera with nothing in view still clears its viewport, so an empty view shows its clean colour.
    static const CellVectors kNothingVisible;
    const CellVectors& cells = visible != mVisibleRenderables.end() ? visible->second : kNothingVisible;
    if (cameras != mCameras.end())
        for (CameraComp* camera : cameras->second)
            DrawCamera(cells, camera);
    if (space->mbDrawOutlines)
        DrawOutlinePass(space);
    glEnable(GL_STENCIL_TEST);
}

void RenderManager::ApplyCameraViewport(const CameraComp& camera)
{
    if (const Window* window = (*GameClass::GetInstance())->mWindow)
    {
        const float w = window->mWidth;
        const float h = window->mHeight;
        Viewport viewport;
        viewport.mPos = {camera.mViewport.mPos.x * w, camera.mViewport.mPos.y * h};
        viewport.mDimensions = {camera.mViewport.mDimensions.x * w, camera.mViewport.mDimensions.y * h};
        viewport.Apply(w, h);
    }
    if (camera.mbClean)
    {
        const Color& c = camera.mCleanColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void RenderManager::DrawCamera(const CellVectors& cells, CameraComp* camera)
{
    CHECK_GL();
    ApplyCameraViewport(*camera);
    SetViewMatrix(camera->GetViewMatrix());
    for (const std::vector<IComp*>* list : cells)
        for (IComp* component : *list)
        {
            if (component == nullptr || component->GetOwner() == nullptr)
                continue;
            auto* drawable = static_cast<renderable*>(component);
            auto* sprite = dynamic_cast<Sprite*>(drawable);
            // Under an alpha of 0.01 the shader discards every fragment: a faded-out full-screen sprite would
            // cost a whole pass for nothing.
            if (sprite != nullptr && sprite->mModColor.a < 0.01f && !sprite->mbBlendTextures)
                continue;
            // Submit makes the program current and draws at once what the batch takes.
            if (sprite != nullptr && SpriteBatch::Accepts(*sprite, *this))
            {
                mSpriteBatch.Add(*sprite);
                continue;
            }
            mSpriteBatch.Flush();
            drawable->Submit();
            CHECK_GL();
        }
    mSpriteBatch.Flush();
    DrawSorted(camera->mRegisteredSpace);
    ParticleManager& particles = **ParticleManager::GetInstance();
    if (!particles.mDrawQueue.empty())
        particles.Draw();
}

void RenderManager::FlushDebugLines(CameraComp* camera)
{
    FlushDebugLines(camera != nullptr ? camera->GetViewMatrix() : (*Camera::GetInstance())->GetWorldToNDC());
}

Space* RenderManager::LastComposited(SpaceList* spaces)
{
    Space* last = nullptr;
    if (spaces != nullptr)
        for (Space* space : spaces->mSpaces)
            if (space->mbVisible && space->mbUseFrameBuffer)
                last = space;
    return last;
}

void RenderManager::PresentGameFrame(SpaceList* spaces)
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    const int width = static_cast<int>(window.mWidth);
    const int height = static_cast<int>(window.mHeight);
    const Viewport::Pixels box = window.mLetterbox.ToPixels(window.mWidth, window.mHeight);
    const bool fillsWindow = box.x <= 0 && box.y <= 0 && box.x + box.w >= width && box.y + box.h >= height;
    // A copy texel for texel over the whole window would show the framebuffer as it is: the space draws
    // there itself, which spares the software rasteriser a full-window pass and the wait for the
    // framebuffer before it.
    const bool exact = box.x == 0 && box.y == 0 && box.w == width && box.h == height;
    mWindowSpace = !EDITOR && mbWindowHoldsPicture && exact ? LastComposited(spaces) : nullptr;
    const bool inWindow = mWindowSpace != nullptr;
    const FrameBuffer* picture = DrawSpaces(spaces);
    mWindowSpace = nullptr;
    ScreenPass::BindDefaultFramebuffer();
    // The picture goes in with blending off: where it covers the whole window, no clear would show.
    if (!inWindow && (picture == nullptr || !fillsWindow))
    {
        ScreenPass::ApplyWindowViewport(window);
        ScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    }
    ScreenPass::SetBlending(false);
    ScreenPass::ApplyLetterbox(window);
    // Nothing reads the window's stencil: the picture is copied without the test.
    glDisable(GL_STENCIL_TEST);
    if (picture != nullptr && !inWindow)
        DrawScreenQuad(picture->mColorTexture, box.w == static_cast<int>(picture->mWidth) &&
                                                   box.h == static_cast<int>(picture->mHeight));
    glEnable(GL_STENCIL_TEST);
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
