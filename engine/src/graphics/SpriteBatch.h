#pragma once

#include "graphics/Model.h"

#include <vector>

class RenderManager;
class ShaderProgram;
class Sprite;

// The plain sprites of a camera pass drawn with one call per texture, program and stencil use instead of
// one each. Each quad's corners are placed here by the sprite's own model matrix, and its tint (the shadow
// darkening included) rides on the vertex colour, which the quad shader multiplies in as it does modColor.
//
// A sprite joins the latest group of its kind unless it overlaps a sprite of a group made after that one;
// only sprites that share no pixel change places, so the picture is the one the sprites would have drawn one
// by one, in their order. (Quads that only touch share no pixel: the rasteriser gives an edge's pixels to one
// side.)
class SpriteBatch
{
public:
    // A plain, visible Sprite on the shared quad with one texture and a working program: what Sprite::Draw
    // would draw with a single call outside the outline pass.
    static bool Accepts(const Sprite& sprite, const RenderManager& render);
    // Adds an accepted sprite to its group.
    void Add(Sprite& sprite);
    // Draws the groups in order and empties the batch.
    void Flush();

private:
    struct Box
    {
        float mMinX, mMinY, mMaxX, mMaxY;
        bool Overlaps(const Box& o) const
        {
            return mMinX < o.mMaxX && o.mMinX < mMaxX && mMinY < o.mMaxY && o.mMinY < mMaxY;
        }
    };
    struct Group
    {
        unsigned mTexture = 0;
        ShaderProgram* mProgram = nullptr;
        bool mbEmitOutline = false;
        // Drawn without blending by the opaque quad program: the sprites cover what is behind them.
        bool mbOpaque = false;
        std::vector<Vertex> mVertices;
        std::vector<Box> mBoxes;
    };

    // Room for this many quads in the GL buffers (the index pattern is uploaded with it).
    void Reserve(unsigned quads);

    Model mModel;
    unsigned mCapacity = 0;
    // Groups in drawing order; the first mGroupCount are in use, the rest keep their storage.
    std::vector<Group> mGroups;
    unsigned mGroupCount = 0;
    // Every group's quads, one after the other, as they are uploaded.
    std::vector<Vertex> mVertices;
};
