/*
 * Gathers sprites as quads already placed in the world, sorted into groups that each take one draw
 * call, and sends them to GL with one vertex upload. A sprite must pass Accepts before Add, which
 * relies on those checks without repeating them. Add works out the corners and tint on the CPU and
 * picks or opens a group. Flush then joins the groups' vertices, draws them in the order the
 * groups were made, and sets the group count back to zero. The mesh they share holds a fixed index
 * pattern, which Reserve rebuilds when more quads are needed.
 */
#include "graphics/SpriteBatch.h"

#include "GameObject.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "math/Mat4.h"
#include "resourcemanager/Texture.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace
{
// Zero stands for both a missing handle and a handle without a payload; Accepts takes a zero
// second texture as nothing to blend.
unsigned GLTextureOf(const TResource<Texture>* handle)
{
    return handle != nullptr && handle->mPayload != nullptr ? handle->mPayload->mId : 0u;
}

// The corners of the shared quad (MakeQuad with half size 0.5), in its order, with their texture coordinates.
struct Corner
{
    float x, y, u, v;
};
// Reserve's index pattern 0-1-2, 0-2-3 depends on this order: it cuts the quad along the diagonal
// from corner 0 to corner 2.
constexpr Corner kCorners[4] = {{-0.5f, 0.5f, 0.0f, 1.0f},
                                {-0.5f, -0.5f, 0.0f, 0.0f},
                                {0.5f, -0.5f, 1.0f, 0.0f},
                                {0.5f, 0.5f, 1.0f, 1.0f}};

// Blending an opaque texel over anything in the normal mode gives the texel itself, the quad program
// discards no fragment of it, and a white tint leaves it as it is: drawn without any of them, the sprite
// looks the same.
bool Opaque(const Sprite& sprite, const Color& tint)
{
    const RenderManager& render = **RenderManager::GetInstance();
    const Texture* texture = sprite.mTexture != nullptr ? sprite.mTexture->mPayload : nullptr;
    // The tint is compared exactly, so a white sprite with a shadow darkening of 0.2 has a red of
    // 0.8 and takes the blended path. The blend state is read when the sprite is added, so it has
    // to stay the same until Flush.
    return texture != nullptr && texture->mbOpaque && tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f &&
           tint.a == 1.0f && sprite.mProgram == render.mQuadProgram && render.mOpaqueQuadProgram != nullptr &&
           render.mOpaqueQuadProgram->IsValid() && render.mBlendEquation == GL_FUNC_ADD &&
           render.mBlendSrc == GL_SRC_ALPHA && render.mBlendDst == GL_ONE_MINUS_SRC_ALPHA;
}
} // namespace

bool SpriteBatch::Accepts(const Sprite& sprite, const RenderManager& render)
{
    // A type derived from Sprite may draw its own way.
    if (typeid(sprite) != typeid(Sprite))
        return false;
    // Add hands the owner to ShadowDarkening, so a sprite without one is turned away here.
    if (!sprite.mbVisible || sprite.GetOwner() == nullptr || sprite.mbPartiallyVisible ||
        render.mbOutlinePass)
        return false;
    // Add places kCorners and never reads the sprite's mesh, so another mesh would come out as the
    // plain quad.
    if (sprite.mModel != &render.mQuadModel || sprite.mProgram == nullptr || !sprite.mProgram->IsValid())
        return false;
    // The second texture is a second draw of its own.
    return !sprite.mbBlendTextures || GLTextureOf(sprite.mBlendingTexture) == 0;
}

void SpriteBatch::Add(Sprite& sprite)
{
    // Translation sits in m[3], m[7] and m[11]. With an x scale of 100 and an x translation of 10,
    // the left corners land at 100 * -0.5 + 10 = -40 and the right ones at 60. All four corners
    // take m[11] as their z, so the quad lies at a single depth.
    const Mat4 m = sprite.ModelMatrix();
    const float k = ShadowDarkening(sprite.GetOwner());
    const Color& c = sprite.mModColor;
    const Color tint{c.r - k, c.g - k, c.b - k, c.a};
    Vertex quad[4];
    Box box{0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        const Corner& corner = kCorners[i];
        const float x = m.m[0] * corner.x + m.m[1] * corner.y + m.m[3];
        const float y = m.m[4] * corner.x + m.m[5] * corner.y + m.m[7];
        quad[i] = {{x, y, m.m[11]}, {corner.u, corner.v}, tint};
        box = i == 0 ? Box{x, y, x, y}
                     : Box{std::min(box.mMinX, x), std::min(box.mMinY, y), std::max(box.mMaxX, x),
                           std::max(box.mMaxY, y)};
    }

    const unsigned texture = GLTextureOf(sprite.mTexture);
    const bool opaque = Opaque(sprite, tint);
    Group* into = nullptr;
    // The search runs from the newest group back. With group A of texture 1 and a later group B of
    // texture 2, a texture 1 sprite joins A if it overlaps nothing in B; otherwise it opens a
    // third group, drawn after both.
    for (unsigned g = mGroupCount; g-- > 0;)
    {
        Group& group = mGroups[g];
        // The match is tested before the overlap: within one group the quads are drawn in the
        // order they were added, so overlapping there changes nothing.
        if (group.mTexture == texture && group.mProgram == sprite.mProgram &&
            group.mbEmitOutline == sprite.mbEmitOutline && group.mbOpaque == opaque)
        {
            into = &group;
            break;
        }
        // Drawn before this group, the sprite would change places with one it shares pixels with.
        if (std::any_of(group.mBoxes.begin(), group.mBoxes.end(),
                        [&](const Box& b) { return b.Overlaps(box); }))
            break;
    }
    if (into == nullptr)
    {
        // Growing the vector can move the groups, so the pointer is taken only afterwards.
        if (mGroupCount == mGroups.size())
            mGroups.emplace_back();
        into = &mGroups[mGroupCount++];
        into->mTexture = texture;
        into->mProgram = sprite.mProgram;
        into->mbEmitOutline = sprite.mbEmitOutline;
        into->mbOpaque = opaque;
        into->mVertices.clear();
        into->mBoxes.clear();
    }
    // Four vertices go with each box; Flush counts a group's quads by its boxes.
    into->mVertices.insert(into->mVertices.end(), quad, quad + 4);
    into->mBoxes.push_back(box);
}

void SpriteBatch::Reserve(unsigned quads)
{
    if (quads <= mCapacity)
        return;
    // Capacity at least doubles, so a slowly growing batch seldom rebuilds: 10 quads give 64, 65
    // then give 128, and 300 after that give 300.
    mCapacity = std::max(quads, std::max(64u, mCapacity * 2));
    mModel.Clear();
    // The placeholder values are never drawn, as Flush overwrites the vertices it uses; what lasts
    // from here is the index pattern.
    const Vertex placeholder;
    for (unsigned i = 0; i < mCapacity; ++i)
    {
        for (int corner = 0; corner < 4; ++corner)
            mModel.AddVertex(placeholder);
        const unsigned base = i * 4;
        // Quad 2 starts at vertex 8 and gets the triangles 8-9-10 and 8-10-11.
        mModel.AddQuadIndices(base + 0, base + 1, base + 2, base + 0, base + 2, base + 3);
    }
    mModel.Upload();
}

void SpriteBatch::Flush()
{
    if (mGroupCount == 0)
        return;
    mVertices.clear();
    for (unsigned g = 0; g < mGroupCount; ++g)
        mVertices.insert(mVertices.end(), mGroups[g].mVertices.begin(), mGroups[g].mVertices.end());
    const unsigned quads = static_cast<unsigned>(mVertices.size() / 4);
    // The buffers must have room before UpdateVertices writes into them.
    Reserve(quads);
    mModel.UpdateVertices(mVertices.data(), quads * 4);

    RenderManager& render = **RenderManager::GetInstance();
    glActiveTexture(GL_TEXTURE0);
    RenderManager::BindModel(&mModel);
    unsigned first = 0;
    for (unsigned g = 0; g < mGroupCount; ++g)
    {
        const Group& group = mGroups[g];
        const unsigned count = static_cast<unsigned>(group.mBoxes.size());
        // The mask stays set between draws, so it is closed for each group; otherwise a plain
        // group after an outlined one would write to the stencil too.
        glStencilMask(0);
        if (group.mbEmitOutline)
        {
            glStencilMask(0xff);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
        }
        ShaderProgram* program = group.mbOpaque ? render.mOpaqueQuadProgram : group.mProgram;
        if (group.mbOpaque)
            glDisable(GL_BLEND);
        if (render.UseProgram(program))
        {
            glBindTexture(GL_TEXTURE_2D, group.mTexture);
            // The tint is in the vertices; the quad shader's modColor and model matrix leave them as they
            // are.
            program->SetMatrix("mtxModel", Mat4::Identity());
            program->SetInt("ourTexture", 0);
            program->SetColor("modColor", {1.0f, 1.0f, 1.0f, 1.0f});
            // The offset is in bytes: a group that starts at quad 3 begins at index 18, which is
            // byte 72 with four-byte indices.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 6 * sizeof(unsigned)));
            CHECK_GL();
        }
        // Camera passes draw with blending on.
        if (group.mbOpaque)
            glEnable(GL_BLEND);
        // Advances even when the program could not be used, since the skipped group's quads still
        // take up their place in the buffer.
        first += count;
    }
    RenderManager::UnbindModel();
    CHECK_GL();
    mGroupCount = 0;
}
