#pragma once

#include "ComponentCache.h"
#include "EditorFlags.h"
#include "graphics/renderable.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <string>

struct Mat4;

// The textured quad of the game: one texture over its object's transform, optionally mirrored, tinted and
// blended with a second texture, at a depth taken from the object's height on screen.
class Shadow;

class Sprite : public TComp<Sprite, renderable>
{
public:
    // Program and mesh are the render manager's quad program and quad.
    Sprite();

    // Reading, writing, copying and comparing go by the field table; the inspector keeps its texture filter
    // and the rescale on a texture choice.
    bool Edit() override;
    void FromJson(const nlohmann::json& record) override;
    const IFieldTable* GetFieldTable() const override;
    void Draw() override;

    void SetTexture(const std::string& name);
    std::string GetTextureName() const;
    // The object matrix with the flips applied and the draw depth as z translation.
    Mat4 ModelMatrix() const;

    float mBlendinFactor = 0.0f;
    TResource<Texture>* mTexture = nullptr;
    bool FlipX = false;
    bool FlipY = false;
    bool mbBlendTextures = false;
    TResource<Texture>* mBlendingTexture = nullptr;
    // The owner's Shadow, which darkens each draw.
    ComponentCache<Shadow> mShadowCache;
};
