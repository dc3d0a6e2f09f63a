#pragma once

#include "ILogic.h"
#include "resourcemanager/TResource.h"

#include <string>

struct Texture;
class ParticleSystem;

// An object the hero smashes (boxes, hay, trees). His hammer and heavy blow mark a hit by setting the
// owner's tag to 9 for one frame; after "hit_number" such frames the object breaks: its collider becomes a
// ghost, its sprite takes "Break_Texture" (drawn behind what stands near it), a break sound is spawned, the
// particle chain releases one burst and an optional second animation plays. The own tag comes back in the
// same update.
class BreakableComp : public TComp<BreakableComp, ILogic>
{
public:
    static constexpr int kHitMark = 9;
    static constexpr float kEffectCooldown = 1.0f;

    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // Every key but the animation ones is optional; those are read (and required) with "mbPlayAnim".
    const IFieldTable* GetFieldTable() const override;

    TResource<Texture>* Break_Texture = nullptr;
    bool mbUnbreakable = false;
    bool mbResetParticlesOnHit = false;
    bool mbPlayAnim = false;
    std::string mSecondAnimFile;
    std::string mSecondAnimation;
    bool mbPlayOnce = true;
    float mPlayUntil = 0.0f;
    float mEffectTimer = 0.0f;
    float mEffectCooldown = kEffectCooldown;
    int mOwnTag = static_cast<int>(4);
    int hit_number = 1;
    bool Spawn_enemy = false;

private:
    ParticleSystem* Particles() const;
    void PauseParticles(bool pause) const;
    // The texture, the sorting lift and the sound of the break, when the texture is set and differs.
    void ApplyBreakTexture();
    bool mbTextureReported = false;
};
