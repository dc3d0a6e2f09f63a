// The GL side of particles: one instanced draw per queued system, each with its own blending.

#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleSystem.h"

#include <GL/glew.h>

// Draws the first mLiveCount instance records in one call. The program, blending and depth test
// are not set here: ParticleManager::Draw has to set them first.
void ParticleSystem::DrawInstances()
{
    const Texture* texture = mParticleTexture != nullptr ? mParticleTexture->Get() : nullptr;
    if (mLiveCount <= 0 || texture == nullptr || mModel == nullptr)
        return;
    // During the outline pass the stencil state belongs to that pass and is left alone.
    if (!(*RenderManager::GetInstance())->mbOutlinePass)
    {
        if (mbEmitOutline)
        {
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilMask(0xff);
        }
        else
            glStencilMask(0);
    }
    CHECK_GL();
    mModel->Bind();
    // The draw below uses the count the upload returns, not mLiveCount.
    const unsigned uploaded = mModel->UpdateInstances(mInstances.data(), static_cast<unsigned>(mLiveCount));
    CHECK_GL();
    mModel->Bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->mId);
    mModel->DrawInstanced(uploaded);
    CHECK_GL();
    Model::Unbind();
    CHECK_GL();
}

void ParticleManager::Draw()
{
    CHECK_GL();
    RenderManager& render = **RenderManager::GetInstance();
    if (mParticleProgram == nullptr || !mParticleProgram->IsValid())
    {
        // The queue is emptied even when nothing can be drawn, or its pointers would pile up from
        // pass to pass.
        mDrawQueue.clear();
        return;
    }
    mParticleProgram->Use();
    mParticleProgram->SetFloat("highest", render.mMaxHeight);
    CHECK_GL();

    // The blend state is restored from the render manager's own record, while the depth state is
    // asked of GL.
    const unsigned savedEquation = render.mBlendEquation;
    const unsigned savedSrc = render.mBlendSrc;
    const unsigned savedDst = render.mBlendDst;
    const GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    GLint savedDepthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &savedDepthFunc);
    if (!depthWasOn)
        glEnable(GL_DEPTH_TEST);
    // Particles of equal depth must pass, or later ones would vanish behind earlier ones.
    glDepthFunc(GL_LEQUAL);

    for (ParticleSystem* system : mDrawQueue)
    {
        render.mBlendEquation = GL_FUNC_ADD;
        glBlendEquation(GL_FUNC_ADD);
        render.mBlendSrc = GL_SRC_ALPHA;
        // With GL_ONE the particle adds to what is behind it: colour 0.8 at alpha 0.5 over 0.6
        // gives 0.4 + 0.6 = 1.0, where normal blending gives 0.4 + 0.3 = 0.7.
        render.mBlendDst = system->mbRenderAlphaBlendend ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        glBlendFunc(GL_SRC_ALPHA, render.mBlendDst);
        system->DrawInstances();
    }

    if (!depthWasOn)
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(static_cast<GLenum>(savedDepthFunc));
    mDrawQueue.clear();
    render.mBlendEquation = savedEquation;
    render.mBlendSrc = savedSrc;
    render.mBlendDst = savedDst;
    // Zero is not a valid blend equation and would raise a GL error.
    if (savedEquation != 0)
        glBlendEquation(savedEquation);
    if (savedSrc != 0 || savedDst != 0)
        glBlendFunc(savedSrc, savedDst);
    CHECK_GL();
}
