// The passes shared by the game frame and the editor view: the view matrix, the sorted queue and the
// screen quad.
#include "GameObject.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/renderable.h"

#include <GL/glew.h>
#include <algorithm>

void RenderManager::QueueSorted(Space* space, renderable* component)
{
    mSortQueue[space].push_back(component);
}

void RenderManager::SetViewMatrix(const Mat4& matrix)
{
    CHECK_GL();
    // The quad program comes last, so it stays current for the renderables that follow.
    ShaderProgram* particles = (*ParticleManager::GetInstance())->mParticleProgram;
    // Each program keeps its own copy of the matrix, and it has to be current while the uniform is
    // set.
    for (ShaderProgram* program :
         {mTextProgram, mOpaqueQuadProgram, particles, mOutlineProgram, mQuadProgram})
    {
        // A missing or broken program is passed over so that the others still get the view.
        if (program == nullptr || !program->IsValid())
            continue;
        program->Use();
        CHECK_GL();
        program->SetMatrix("mtxWorldToView", matrix);
        CHECK_GL();
    }
}

void RenderManager::DrawSorted(Space* space)
{
    if (space == nullptr)
        return;
    auto it = mSortQueue.find(space);
    if (it == mSortQueue.end())
        return;
    std::vector<renderable*>& queue = it->second;
    // The greatest y plus sorting y is drawn first, so lower objects paint over it: 250 + 100 goes
    // before 300 + 0. Each queued component needs an owner, and equal sums may come out in either
    // order.
    std::sort(queue.begin(), queue.end(),
              [](const renderable* a, const renderable* b)
              {
                  const GameObject* oa = a->GetOwner();
                  const GameObject* ob = b->GetOwner();
                  return oa->mPosition.y + oa->mSortingPos.y > ob->mPosition.y + ob->mSortingPos.y;
              });
    // Draw must not queue into this same space, as growing the vector would invalidate the loop.
    for (renderable* component : queue)
        component->Draw();
    // Emptied for the next camera; the entry and its memory are kept for reuse.
    queue.clear();
}

void RenderManager::DrawScreenQuad(unsigned texture, bool texelForTexel)
{
    if (!UseProgram(mScreenQuadProgram))
        return;
    CHECK_GL();
    BindModel(&mScreenQuadModel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool nearest = texelForTexel && mTexelSampler != 0;
    // A bound sampler overrides the texture's own filters. It is unbound after the draw, or later
    // textures on unit 0 would be sampled nearest as well.
    if (nearest)
        glBindSampler(0, mTexelSampler);
    Model::Draw(Model::Primitive::Triangles, 6);
    if (nearest)
        glBindSampler(0, 0);
    CHECK_GL();
}
