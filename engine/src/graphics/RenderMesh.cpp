// The skeleton batch draw of the camera passes.
#include "GameObject.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "math/Mat3.h"
#include "resourcemanager/Texture.h"

#include <GL/glew.h>

void RenderManager::DrawMesh(GameObject* owner, Model* batch, Texture* texture, ShaderProgram* program,
                             Vec2 relativeSize, Vec2 offset)
{
    if (owner == nullptr || batch == nullptr)
        return;
    // During the outline pass the stencil state belongs to that pass and must not be changed here.
    // Otherwise an owner that emits outlines writes 1 where it is drawn, and others write nothing.
    if (!mbOutlinePass)
    {
        const SpineAnimation* animation = owner->GetComponent<SpineAnimation>();
        if (animation != nullptr && animation->mbEmitOutline)
        {
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilMask(0xff);
        }
        else
            glStencilMask(0);
    }
    Transform2D transform;
    transform.mPosition = {0.0f, 0.0f};
    // An owner scale of 400 with a relative size of 0.5 gives 400 / 200 * 0.5 = 1.
    transform.mScale = {owner->mScale.x / 200.0f * relativeSize.x, owner->mScale.y / 200.0f * relativeSize.y};
    transform.mAngle = owner->mRotation;
    const Mat3 m3 = Mat3::FromTransform(transform);
    Mat4 model;
    // The rotation and scale of the 3x3 matrix move into rows of four. The translation is written
    // separately, so offset is neither rotated nor scaled.
    model.m[0] = m3.m[0];
    model.m[1] = m3.m[1];
    model.m[3] = owner->mPosition.x + offset.x;
    model.m[4] = m3.m[3];
    model.m[5] = m3.m[4];
    model.m[7] = owner->mPosition.y + offset.y;
    // Depth ignores offset: a shifted mesh still sorts by where its owner stands.
    model.m[11] = DepthOf(owner->mPosition.y, owner->mSortingPos.y);

    glActiveTexture(GL_TEXTURE0);
    BindModel(batch);
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->mId : 0u);
    CHECK_GL();
    if (!UseProgram(program))
    {
        UnbindModel();
        return;
    }
    CHECK_GL();
    program->SetMatrix("mtxModel", model);
    program->SetInt("ourTexture", 0);
    Model::Draw(Model::Primitive::Triangles, batch->mIndexCount);
    UnbindModel();
    CHECK_GL();
}
