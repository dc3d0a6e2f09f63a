/*
 * Draws an object's textured quad, offers its settings in the inspector and reads them from JSON.
 * Draw chooses the sprite's own program or the outline one, takes the shadow darkening off the
 * tint, uploads the matrix from ModelMatrix and draws once, then a second time when a blending
 * texture is on. Position, scale, rotation and sorting all come from the owner, so the sprite
 * itself holds only flips, textures and colour. The constructor and FromJson take the quad program
 * from the render manager, which must exist first.
 */
#include "graphics/Sprite.h"

#include "GameObject.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"

#include <GL/glew.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
// One filter text shared by every sprite inspector and both texture lists.
char gFilter[30] = "";

// Gives 0, OpenGL's "no texture" name, for a null handle or one with no payload, so callers can
// bind or test the result directly.
unsigned GLTextureOf(const TResource<Texture>* handle)
{
    return handle != nullptr && handle->mPayload != nullptr ? handle->mPayload->mId : 0u;
}

// Refers to the ImGui item submitted last, so it must directly follow that item.
void TextureTooltip(const TResource<Texture>* handle)
{
    if (!ImGui::IsItemHovered())
        return;
    ImGui::BeginTooltip();
    // The corners (0,1) and (1,0) turn the picture upright: OpenGL's v axis runs upwards, ImGui's
    // downwards. Without a texture the tooltip is empty.
    if (const unsigned id = GLTextureOf(handle))
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), ImVec2(80, 80), ImVec2(0, 1),
                     ImVec2(1, 0), ImVec4(1, 1, 1, 1), ImVec4(1, 1, 1, 0.5f));
    ImGui::EndTooltip();
}

// The texture combo of the inspector; true when a choice was made (chosen is then the new handle or null).
bool TextureCombo(const char* label, TResource<Texture>* current, TResource<Texture>*& chosen)
{
    const std::string preview = current != nullptr ? current->mName : " - Default - ";
    bool picked = false;
    // ImGui wants EndCombo only after BeginCombo returned true, hence the early return. chosen is
    // left untouched unless an entry is picked.
    if (!ImGui::BeginCombo(label, preview.c_str()))
        return false;
    if (ImGui::Selectable(" - Default - ", current == nullptr))
    {
        chosen = nullptr;
        picked = true;
    }
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    for (const std::string& name : resources.mNames[ActualResourceManager::KIND_TEXTURE])
    {
        // A case-sensitive match anywhere in the name; an empty filter lets every name through.
        if (gFilter[0] != '\0' && name.find(gFilter) == std::string::npos)
            continue;
        // Fetched for every name that passes the filter, not just the picked one, because the
        // tooltip needs the handle.
        TResource<Texture>* handle = resources.GetResource<Texture>(name);
        const bool selected = current != nullptr && current->mName == name;
        if (ImGui::Selectable(name.c_str(), selected))
        {
            chosen = handle;
            picked = true;
        }
        if (selected)
            ImGui::SetItemDefaultFocus();
        TextureTooltip(handle);
    }
    ImGui::EndCombo();
    return picked;
}
} // namespace

Sprite::Sprite()
{
    RenderManager& render = **RenderManager::GetInstance();
    mModColor = {1.0f, 1.0f, 1.0f, 1.0f};
    mbVisible = true;
    mProgram = render.mQuadProgram;
    mModel = &render.mQuadModel;
}

void Sprite::SetTexture(const std::string& name)
{
    mTexture = (*ActualResourceManager::GetInstance())->GetResource<Texture>(name);
}

std::string Sprite::GetTextureName() const
{
    return mTexture != nullptr ? mTexture->mName : std::string();
}

bool Sprite::Edit()
{
    const HeaderState state = BeginEditHeader("Sprite");
    // A header that is not open draws no rows and skips EndEditHeader. A removal request is
    // reported as a change.
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    bool changed = ImGui::Checkbox("FlipX", &FlipX);
    // Uses |= because || would stop calling the later widgets, and so stop drawing them, once one
    // had changed.
    changed |= ImGui::Checkbox("FlipY", &FlipY);
    // The pushed id keeps this " Filter" field apart from any other with the same label in the
    // window.
    ImGui::PushID(333);
    ImGui::InputText(" Filter", gFilter, sizeof(gFilter));
    ImGui::PopID();
    TResource<Texture>* chosen = nullptr;
    if (TextureCombo(" Texture", mTexture, chosen))
    {
        changed = true;
        mTexture = chosen;
        // The owner takes the texture's size in pixels as its scale: a 64 by 32 texture gives {64,
        // 32}. Picking the default entry, or a texture with no payload, leaves the scale alone.
        if (chosen != nullptr && chosen->mPayload != nullptr && AutoScaleOnTextureChange && mOwner != nullptr)
            mOwner->mScale = {static_cast<float>(chosen->mPayload->mWidth),
                              static_cast<float>(chosen->mPayload->mHeight)};
    }
    changed |= EditCommon();
    ImGui::Separator();
    changed |= ImGui::Checkbox("BlendTextures", &mbBlendTextures);
    if (mbBlendTextures)
    {
        changed |= ImGui::SliderFloat(" BlendingFactor", &mBlendinFactor, 0.0f, 1.0f);
        // chosen may still hold the first combo's pick, but it is read only after this call
        // returns true, and by then it has been overwritten.
        if (TextureCombo(" Blending Texture", mBlendingTexture, chosen))
        {
            changed = true;
            mBlendingTexture = chosen;
        }
    }
    EndEditHeader();
    return changed;
}

namespace
{
// Two pairs are read together: "FlipX" then the "FlipY" it needs, and "mBlendinFactor" then
// "mbBlendTextures" (read only after it). The second key of a pair is read by its first.
void ReadFlips(Sprite& sprite, const nlohmann::json& record)
{
    // A record without FlipX leaves both flips as they are, even if it holds FlipY.
    if (!record.contains("FlipX"))
        return;
    sprite.FlipX = record["FlipX"].get<bool>();
    sprite.FlipY = Member(record, "FlipY").get<bool>();
}

void ReadBlending(Sprite& sprite, const nlohmann::json& record)
{
    // As with the flips, a lone mbBlendTextures is ignored.
    if (!record.contains("mBlendinFactor"))
        return;
    sprite.mBlendinFactor = ReadFloat(record, "mBlendinFactor");
    sprite.mbBlendTextures = Member(record, "mbBlendTextures").get<bool>();
}

// Stands in as the reader of a pair's second key, so that the table does not read the key a second
// time on its own.
void ReadWithItsPair(Sprite&, const nlohmann::json&) {}

// Copying from a sprite without a texture keeps this one's.
void CopyTextureIfSet(Sprite& to, const Sprite& from)
{
    if (from.mTexture != nullptr)
        to.mTexture = from.mTexture;
}
} // namespace

const IFieldTable* Sprite::GetFieldTable() const
{
    using F = Field<Sprite>;
    // Rows are drawn by Edit; every key but the common ones may be absent from older files.
    static const FieldTable<Sprite> table{
        renderable::CommonFields(),
        {
            F("FlipX", &Sprite::FlipX).ReadWith(&ReadFlips).Hidden(),
            F("FlipY", &Sprite::FlipY).ReadWith(&ReadWithItsPair).Hidden(),
            F("mTextureName", &Sprite::mTexture).Optional(std::string()).CopyWith(&CopyTextureIfSet).Hidden(),
            F("mBlendingTexture", &Sprite::mBlendingTexture).Optional(std::string()).Hidden(),
            F("mBlendinFactor", &Sprite::mBlendinFactor).ReadWith(&ReadBlending).Hidden(),
            F("mbBlendTextures", &Sprite::mbBlendTextures).ReadWith(&ReadWithItsPair).Hidden(),
        }};
    return &table;
}

void Sprite::FromJson(const nlohmann::json& record)
{
    // Set before the fields are read, so a program given to this sprite earlier does not outlast a
    // load.
    mProgram = (*RenderManager::GetInstance())->mQuadProgram;
    IComp::FromJson(record);
}

// Needs an owner; Draw tests for one before calling.
Mat4 Sprite::ModelMatrix() const
{
    const RenderManager& render = **RenderManager::GetInstance();
    Transform2D transform;
    transform.mPosition = mOwner->mPosition;
    // A negative scale mirrors the quad about its local origin without moving it. Flipping one
    // axis reverses the triangles' winding, flipping both restores it.
    transform.mScale = {FlipX ? -mOwner->mScale.x : mOwner->mScale.x,
                        FlipY ? -mOwner->mScale.y : mOwner->mScale.y};
    transform.mAngle = mOwner->mRotation;
    const Mat3 m3 = Mat3::FromTransform(transform);
    Mat4 m;
    // The 2D matrix goes into the x and y rows, with its translation in the fourth column.
    m.m[0] = m3.m[0];
    m.m[1] = m3.m[1];
    m.m[3] = m3.m[2];
    m.m[4] = m3.m[3];
    m.m[5] = m3.m[4];
    m.m[7] = m3.m[5];
    // The z translation, which orders sprites by the owner's height and sorting position instead
    // of by draw order alone.
    m.m[11] = render.DepthOf(mOwner->mPosition.y, mOwner->mSortingPos.y);
    return m;
}

void Sprite::Draw()
{
    if (!mbVisible || mOwner == nullptr || mModel == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    // Ordinary sprites must not touch the stencil, so writes are masked off; one that emits an
    // outline opens the mask and passes with reference value 1. In the outline pass the stencil
    // state is left as the caller set it. The mask is not restored at the end of Draw.
    if (!render.mbOutlinePass)
    {
        glStencilMask(0);
        if (mbEmitOutline)
        {
            glStencilMask(0xff);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
        }
        CHECK_GL();
    }
    ShaderProgram* program = render.mbOutlinePass ? render.mOutlineProgram : mProgram;
    // Comes before the uniform calls because they upload to the current program; when it cannot be
    // used, nothing is drawn.
    if (!render.UseProgram(program))
        return;
    CHECK_GL();
    glActiveTexture(GL_TEXTURE0);
    // The owner's Shadow as the owner has it now, so a removed one is never used.
    const float k = ShadowDarkening(mOwner, mShadowCache.Get(mOwner));
    RenderManager::BindModel(mModel);
    glBindTexture(GL_TEXTURE_2D, GLTextureOf(mTexture));
    CHECK_GL();
    program->SetMatrix("mtxModel", ModelMatrix());
    program->SetInt("ourTexture", 0);
    // Darkening lowers the three colour channels equally and spares alpha: white with k = 0.28
    // becomes 0.72 in each.
    Color tint{mModColor.r - k, mModColor.g - k, mModColor.b - k, mModColor.a};
    program->SetColor("modColor", tint);
    Model::Draw(Model::Primitive::Triangles, 6);
    // Draws the same quad again over the first, with mBlendinFactor in place of the sprite's
    // alpha. Under ordinary alpha blending, 0.3 mixes 30% of an opaque second texture with 70% of
    // what is there. The matrix and sampler uniforms still hold, so only the colour is sent.
    if (mbBlendTextures && GLTextureOf(mBlendingTexture) != 0)
    {
        glBindTexture(GL_TEXTURE_2D, GLTextureOf(mBlendingTexture));
        tint.a = mBlendinFactor;
        program->SetColor("modColor", tint);
        Model::Draw(Model::Primitive::Triangles, 6);
    }
    CHECK_GL();
    RenderManager::UnbindModel();
    CHECK_GL();
}
