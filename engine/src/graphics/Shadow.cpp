/*
 * Draws shadow pictures and works out how much they darken other objects. The editor-mode flag
 * splits the two jobs: Shadow::Draw works only while it is raised, and ShadowDarkening gives 0
 * during that time. For darkening, RenderManager::GetShadowFactor picks the emitters of the
 * owner's level space, ShadowFactor measures the receiver against each emitter's Shadow by
 * position and size, and ShadowDarkening scales the result by the general shadow colour's alpha.
 */
#include "graphics/Shadow.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/EditorWidgets.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "level/space/Space.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"

#include <GL/glew.h>
#include <cmath>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// GetInstance yields a pointer to the instance pointer, which may be null when there is no game;
// that counts as not raised.
bool EditorFlagRaised()
{
    GameClass* game = *GameClass::GetInstance();
    return game != nullptr && game->mbEditorMode;
}
} // namespace

// The render and resource managers must exist before a Shadow is made, as both are dereferenced
// without a test.
Shadow::Shadow()
{
    mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    mbPartiallyVisible = false;
    mbEmitOutline = false;
    RenderManager* render = *RenderManager::GetInstance();
    mProgram = render->mQuadProgram;
    mModel = &render->mQuadModel;
    mTexture = (*ActualResourceManager::GetInstance())->GetResource<Texture>(kDefaultTexture);
}

void Shadow::Initialize()
{
    mbEmitOutline = false;
    renderable::Initialize();
}

void Shadow::Draw()
{
    if (!EditorFlagRaised() || !mbVisible || mOwner == nullptr || mModel == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    Transform2D transform;
    // The offset is added in world units and is not turned by the owner's rotation; the size is a
    // multiple of the owner's scale.
    transform.mPosition = mOwner->mPosition + mOffset;
    transform.mScale = {mRelativeSize.x * mOwner->mScale.x, mRelativeSize.y * mOwner->mScale.y};
    transform.mAngle = mOwner->mRotation;
    const Mat3 m3 = Mat3::FromTransform(transform);
    Mat4 m;
    // Spreads the row-major 3x3 matrix into the 4x4 one: the 2D translation moves from the third
    // column to the fourth (2 to 3, 5 to 7). The remaining entries keep Mat4's starting values.
    m.m[0] = m3.m[0];
    m.m[1] = m3.m[1];
    m.m[3] = m3.m[2];
    m.m[4] = m3.m[3];
    m.m[5] = m3.m[4];
    m.m[7] = m3.m[5];

    glActiveTexture(GL_TEXTURE0);
    RenderManager::BindModel(mModel);
    const Texture* texture = mTexture != nullptr ? mTexture->Get() : nullptr;
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->mId : 0);
    if (mProgram != nullptr && mProgram->IsValid())
    {
        // The setters upload to whichever program is current, so mProgram must be the current one
        // by now.
        mProgram->SetMatrix("mtxModel", m);
        mProgram->SetInt("ourTexture", 0);
        mProgram->SetColor("modColor", mbUseGlobalShadow ? render.mGeneralShadowColor : mModColor);
        Model::Draw(Model::Primitive::Triangles, 6);
    }
    RenderManager::UnbindModel();
    CHECK_GL();
}

const IFieldTable* Shadow::GetFieldTable() const
{
    using F = Field<Shadow>;
    // Built on the first call and shared by every Shadow.
    static const FieldTable<Shadow> table{
        F("mModColor", &Shadow::mModColor).Optional(Color{1.0f, 1.0f, 1.0f, 1.0f}),
        F("mbVisible", &Shadow::mbVisible).Optional(),
        F("mOffset", &Shadow::mOffset),
        F("mRelativeSize", &Shadow::mRelativeSize).Label(" RelSize").Drag(0.006f, 0.0f, 5.0f),
        F("mbUseGlobalShadow", &Shadow::mbUseGlobalShadow).Optional(true).Label(" UseGeneralShadow"),
        F("mbReceiveShadow", &Shadow::mbReceiveShadow).Optional(true).Label(" ReceiveShadow "),
        F("mTextureName", &Shadow::mTexture).Label(" Texture"),
    };
    return &table;
}

void Shadow::FromJson(const nlohmann::json& record)
{
    mProgram = (*RenderManager::GetInstance())->mQuadProgram;
    IComp::FromJson(record);
}

void ShadowEmitter::Initialize()
{
    RenderManager::GetInstance();
}

void ShadowEmitter::Shutdown()
{
    RenderManager::GetInstance();
}

Shadow* ShadowEmitter::GetShadow() const
{
    return mOwner != nullptr ? mOwner->GetComponent<Shadow>() : nullptr;
}

// Each emitter gives an elliptical falloff around its shadow's centre; the deepest single value is
// returned, so overlapping shadows do not add up. Rotation plays no part.
float ShadowFactor(const GameObject* owner, const Shadow* receiver,
                   const std::vector<std::vector<IComp*>*>& emitters)
{
    if (owner == nullptr || receiver == nullptr || !receiver->mbReceiveShadow)
        return 0.0f;
    const GameObject* receiverOwner = receiver->GetOwner();
    float f = 0.0f;
    for (const std::vector<IComp*>* list : emitters)
        for (IComp* component : *list)
        {
            // An unchecked cast: the lists must hold nothing but ShadowEmitter components, and no
            // null list.
            auto* emitter = static_cast<ShadowEmitter*>(component);
            const GameObject* o = emitter->GetOwner();
            // An object never darkens itself.
            if (o == nullptr || o == receiverOwner)
                continue;
            const Shadow* s = emitter->GetShadow();
            if (s == nullptr)
                continue;
            const float dx = (owner->mPosition.x + receiver->mOffset.x) - (o->mPosition.x + s->mOffset.x);
            const float dy = (owner->mPosition.y + receiver->mOffset.y) - (o->mPosition.y + s->mOffset.y);
            // Half the difference of the two widths: how far the centres may be apart before the
            // smaller one starts to stick out of the larger. The sign does not matter, since a and
            // b are only used squared.
            const float a =
                0.5f * (s->mRelativeSize.x * o->mScale.x - receiver->mRelativeSize.x * owner->mScale.x);
            const float b =
                0.5f * (s->mRelativeSize.y * o->mScale.y - receiver->mRelativeSize.y * owner->mScale.y);
            // Equals (dx/a)² + (dy/b)². With shadow sizes 200 and 100 on both axes, a = b = 50; dx
            // = 60 and dy = 0 give g = 1.44 and so a factor of 0.56, while dx = 50 or less gives
            // the full 1.
            float g = (dy * dy * a * a + dx * dx * b * b) / (b * b * a * a);
            // Written as a negated test so that NaN, from 0/0 when sizes and centres coincide,
            // also ends up as 2, meaning no shadow.
            if (!(g < 2.0f))
                g = 2.0f;
            else if (g < 1.0f)
                g = 1.0f;
            f = std::max(f, 2.0f - g);
        }
    return f;
}

float RenderManager::GetShadowFactor(GameObject* owner, Shadow* receiver)
{
    if (owner == nullptr || receiver == nullptr || !receiver->mbReceiveShadow)
        return 0.0f;
    // Only emitters filed under the owner's own level space count; a space with no entry casts
    // nothing.
    auto it = mVisibleShadowEmitters.find(FindLevelSpace(owner->mSceneSpace));
    if (it == mVisibleShadowEmitters.end())
        return 0.0f;
    return ShadowFactor(owner, receiver, it->second);
}

float ShadowDarkening(GameObject* owner)
{
    if (owner == nullptr || EditorFlagRaised())
        return 0.0f;
    return ShadowDarkening(owner, owner->GetComponent<Shadow>());
}

float ShadowDarkening(GameObject* owner, Shadow* shadow)
{
    if (owner == nullptr || shadow == nullptr || EditorFlagRaised())
        return 0.0f;
    RenderManager& render = **RenderManager::GetInstance();
    // An alpha of 0.25 and a factor of 0.56 give 0.28, which the sprite subtracts from red, green
    // and blue.
    return 2.0f * render.mGeneralShadowColor.a * render.GetShadowFactor(owner, shadow);
}
