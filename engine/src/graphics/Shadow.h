#pragma once

#include "GameNames.h"
#include "graphics/renderable.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <vector>

class GameObject;

// The shadow picture under an object. It draws only while the editor-mode flag is raised: in the editor,
// and in the game for the length of the render manager's shadow pass.
class Shadow : public TComp<Shadow, renderable>
{
public:
    // Drawn by the shadow pass only, never with the drawables.
    static constexpr ComponentCategory kCategory = ComponentCategory::None;
    static constexpr const char* kDefaultTexture = GameNames::kShadowTexture;

    Shadow();

    void Initialize() override;
    // The field table's read, with the quad program.
    void FromJson(const nlohmann::json& record) override;
    const IFieldTable* GetFieldTable() const override;
    void Draw() override;

    Vec2 mOffset;
    Vec2 mRelativeSize{1.0f, 1.0f};
    bool mbReceiveShadow = false;
    bool mbUseGlobalShadow = false;
    TResource<Texture>* mTexture = nullptr;
};

// Marks its object's Shadow as one that darkens other objects.
// An emitter has no settings: the record is its type, Equals the type test.
class ShadowEmitter : public THeaderOnly<ShadowEmitter, IComp>
{
public:
    void Initialize() override;
    void Shutdown() override;

    // The owner's Shadow, looked up at each use, so a removed Shadow is never reached.
    Shadow* GetShadow() const;
};

// How deeply receiver (the Shadow of owner) stands in the shadows of the given emitters, 0 to 1.
float ShadowFactor(const GameObject* owner, const Shadow* receiver,
                   const std::vector<std::vector<IComp*>*>& emitters);
// The amount a receiver's colour channels are lowered by: 2 x shadow alpha x factor; 0 in editor mode
// and for an object without a Shadow.
float ShadowDarkening(GameObject* owner);
// The same with the owner's Shadow already looked up (null for none).
float ShadowDarkening(GameObject* owner, Shadow* shadow);
