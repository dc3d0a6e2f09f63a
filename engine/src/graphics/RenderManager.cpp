// RenderManager set-up, registries, visible sets, blend modes, framebuffer binding and render properties.
// The gathering and the passes are in RenderPasses.cpp, the debug lines in DebugLines.cpp.
#include "graphics/RenderManager.h"

#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/FrameBuffer.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderProperties.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/renderable.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "graphics/text/TextComp.h"
#include "level/space/Space.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// A debug line takes two vertices, so the limit of 100000 lines gives 200000.
constexpr unsigned kLineVertices = 2 * RenderManager::kMaxDebugLines;

// Bits of one property of an attachment of the default framebuffer; 0 where it has no such attachment.
GLint WindowBits(GLenum attachment, GLenum property)
{
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    // GL raises an error when the size of an attachment of type GL_NONE is asked for, so the type
    // is checked first.
    if (type == GL_NONE)
        return 0;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, property, &bits);
    return bits;
}

bool WindowHoldsPicture()
{
    // The queries read whatever is bound to GL_FRAMEBUFFER, so the window's own framebuffer, 0,
    // has to be bound before them; it stays bound on return.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint drawBuffer = GL_NONE;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    // A single-buffered window draws to the front; any other draw buffer is measured at the back
    // left.
    const GLenum colour =
        drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_LEFT ? GL_FRONT_LEFT : GL_BACK_LEFT;
    for (GLenum property : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                            GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE})
        if (WindowBits(colour, property) != 8)
            return false;
    return WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
           WindowBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 1;
}

template <typename T> void EraseFirst(std::vector<T*>& list, T* item)
{
    // Only the first match goes: an item registered twice stays in the list once, and an item that
    // is not there changes nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}
} // namespace

// Both members are references into the RenderProperties record, so values the level reader has
// already stored, or stores later, are seen here without copying.
RenderManager::RenderManager()
    : mMaxHeight(RenderProperties::Get().mMaxHeight),
      mGeneralShadowColor(RenderProperties::Get().mGeneralShadowColor)
{
}

RenderManager::~RenderManager() = default;

bool RenderManager::Initialize()
{
    // Emptied first, so that a second Initialize does not append to the old vertices and indices.
    mQuadModel.Clear();
    mScreenQuadModel.Clear();
    mLineModel.Clear();
    MakeQuad(mQuadModel, 0.5f);
    MakeQuad(mScreenQuadModel, 1.0f);
    Vertex placeholder;
    // Index i names vertex i, so line n is drawn from vertices 2n and 2n + 1 and shares none with
    // its neighbours.
    for (unsigned i = 0; i < kLineVertices; ++i)
    {
        mLineModel.AddVertex(placeholder);
        mLineModel.AddIndex(i);
    }
    mQuadModel.Upload();
    mScreenQuadModel.Upload();
    mLineModel.Upload();
    mDebugLines.reserve(kMaxDebugLines);

    // Programs and folders are paired by position: a new program needs its entry at the same place
    // in both arrays and a higher loop bound below.
    ShaderProgram** programs[] = {&mQuadProgram, &mLineProgram,    &mScreenQuadProgram,
                                  &mTextProgram, &mOutlineProgram, &mOpaqueQuadProgram};
    const char* folders[] = {"..//Resources//Shaders//Quad//",       "..//Resources//Shaders//Line//",
                             "..//Resources//Shaders//ScreenQuad//", "..//Resources//Shaders//Text//",
                             "..//Resources//Shaders//Outline//",    "..//Resources//Shaders//QuadOpaque//"};
    for (int i = 0; i < 6; ++i)
        if (!CreateShaderProgram(programs[i], folders[i]))
            return false;

    mbWindowHoldsPicture = WindowHoldsPicture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mbWireframe = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_SCISSOR_TEST);
    // GL clamps the clear depth to the range 0 to 1, so the buffer is cleared to 1, the farthest
    // depth.
    glClearDepth(2.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    CHECK_GL();

    glEnable(GL_STENCIL_TEST);
    // The test passes everywhere and would write the reference 1 where the depth test passes too,
    // but the zero mask holds that back until a draw that emits outlines raises it.
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glClear(GL_STENCIL_BUFFER_BIT);

    // Going through SetBlendMode also fills the recorded equation and factors, so they match the
    // GL state from the start.
    SetBlendMode(0);
    CHECK_GL();
    glLineWidth(2.0f);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    mColorEditFlags = 0xa0208;
    // The sampler is made once and kept if Initialize runs again.
    if (mTexelSampler == 0)
    {
        glGenSamplers(1, &mTexelSampler);
        glSamplerParameteri(mTexelSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(mTexelSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    CHECK_GL();
    return true;
}

void RenderManager::DeletePrograms()
{
    // Never initialised (no context, or a start-up that failed early): there is nothing to release.
    if (mQuadProgram == nullptr)
        return;
    // GL only marks a program for deletion while it is current, so none may be in use when they
    // are deleted.
    ShaderProgram::UseNone();
    if (mTexelSampler != 0)
    {
        glDeleteSamplers(1, &mTexelSampler);
        mTexelSampler = 0;
    }
    for (ShaderProgram** program : {&mQuadProgram, &mLineProgram, &mScreenQuadProgram, &mTextProgram,
                                    &mOutlineProgram, &mOpaqueQuadProgram})
    {
        // A start-up that stopped at a failed program leaves the later pointers null.
        if (*program == nullptr)
            continue;
        (*program)->Delete();
        // The pointer is nulled after this, so a second call returns at the check on mQuadProgram
        // and UseProgram refuses later draws.
        delete *program;
        *program = nullptr;
    }
}

void RenderManager::AddRenderable(Space* space, renderable* component)
{
    // The first registration creates the space's list. Duplicates are not filtered out.
    mRenderables[space].push_back(component);
}

void RenderManager::RemoveRenderable(Space* space, renderable* component)
{
    // Looked up with find, because indexing would create an empty entry for a space that was
    // already forgotten.
    auto it = mRenderables.find(space);
    if (it != mRenderables.end())
        EraseFirst(it->second, component);
    // A component going away must not stay in this frame's sort queue either.
    auto queued = mSortQueue.find(space);
    // A component can be queued more than once, so all its entries go; one left behind would be a
    // dangling pointer when DrawSorted reads its owner.
    if (queued != mSortQueue.end())
        queued->second.erase(std::remove(queued->second.begin(), queued->second.end(), component),
                             queued->second.end());
}

void RenderManager::AddCamera(Space* space, CameraComp* camera)
{
    mCameras[space].push_back(camera);
}

void RenderManager::RemoveCamera(Space* space, CameraComp* camera)
{
    auto it = mCameras.find(space);
    if (it != mCameras.end())
        EraseFirst(it->second, camera);
}

void RenderManager::ForgetSpace(Space* space)
{
    // The maps are keyed by address, so a stale entry could be taken over by a new space allocated
    // at the same place.
    mRenderables.erase(space);
    mVisibleRenderables.erase(space);
    mCameras.erase(space);
    mSortQueue.erase(space);
}

void RenderManager::ClearRegistrations()
{
    mRenderables.clear();
    mCameras.clear();
    // The visible sets hold pointers to lists inside the grid cells, which must not be followed
    // once those cells are gone.
    mVisibleRenderables.clear();
    mSortQueue.clear();
}

void RenderManager::UpdateRenderables()
{
    // The game updates what the last Update gathered from the visible cells; the editor goes
    // through the whole registry and picks by distance to the free camera.
    if (!(*GameClass::GetInstance())->mbEditorMode)
    {
        for (auto& [space, cells] : mVisibleRenderables)
            for (std::vector<IComp*>* list : cells)
                for (IComp* component : *list)
                    component->Update();
        return;
    }
    const Camera& camera = **Camera::GetInstance();
    // The radius is the diagonal of the view plus a margin of 100: a 1600 by 900 view gives about
    // 1836 + 100 = 1936. Squared lengths are compared below, which saves a root per component.
    const float r = std::sqrt(camera.mSize.x * camera.mSize.x + camera.mSize.y * camera.mSize.y) + 100.0f;
    for (auto& [space, list] : mRenderables)
        for (renderable* component : list)
        {
            const GameObject* owner = component->GetOwner();
            if (owner != nullptr && (owner->mPosition - camera.mPosition).LengthSq() < r * r)
                component->Update();
        }
}

bool BlendModeFactors(int mode, BlendFactors& out)
{
    // The row is the mode and holds the source and destination factors. In mode 2 a source of 0.5
    // over 0.8 gives 0.5 * 0.8 + 0.8 * 0 = 0.4.
    static constexpr GLenum kFactors[3][2] = {
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE}, {GL_DST_COLOR, GL_ZERO}};
    // An unknown mode leaves out untouched, and SetBlendMode then keeps the current blending.
    if (mode < 0 || mode > 2)
        return false;
    out = {GL_FUNC_ADD, kFactors[mode][0], kFactors[mode][1]};
    return true;
}

void RenderManager::SetBlendMode(int mode)
{
    BlendFactors factors;
    if (!BlendModeFactors(mode, factors))
        return;
    mBlendEquation = factors.mEquation;
    mBlendSrc = factors.mSrc;
    mBlendDst = factors.mDst;
    glBlendEquation(mBlendEquation);
    glBlendFunc(mBlendSrc, mBlendDst);
}

void RenderManager::BindFrameBuffer(FrameBuffer* frameBuffer)
{
    const Window* window = (*GameClass::GetInstance())->mWindow;
    CHECK_GL();
    frameBuffer->Bind(window->mWidth, window->mHeight);
    CHECK_GL();
    // Read after Bind, since Bind may have recreated the target under another id.
    mBoundFrameBuffer = frameBuffer->mFBO;
}

void RenderManager::RaiseMaxHeight(float y)
{
    RenderProperties::Get().RaiseMaxHeight(y);
}

float RenderManager::DepthOf(float y, float sortingY) const
{
    // With mMaxHeight 990, a y of 400 and a sorting y of 100 give 500 / 1000 = 0.5. The added 10
    // keeps an object at the greatest height, with no sorting y, below 1 and avoids a division by
    // zero while mMaxHeight is 0.
    return (y + sortingY) / (mMaxHeight + 10.0f);
}

void RenderManager::BindModel(const Model* model)
{
    model->Bind();
}

void RenderManager::UnbindModel()
{
    Model::Unbind();
}

bool RenderManager::UseProgram(ShaderProgram* program)
{
    if (program == nullptr)
    {
        // One flag serves all programs, so only the first missing one is reported, not one per
        // draw.
        if (!mbReportedMissingProgram)
            std::cerr << "A shader program was never built; its draws are skipped" << std::endl;
        mbReportedMissingProgram = true;
        return false;
    }
    return program->Use();
}
