/*
 * Counts the hits on an object and, when they run out, breaks it: a new texture, a ghost collider,
 * an animation, sound and particles. A hit arrives as the owner's Tag being set to kHitMark, which
 * Update counts and then replaces with the tag saved in Initialize. The texture and the animation
 * share one cooldown timer, so whichever runs first holds the other back.
 */
#include "logiccomponents/BreakableComp.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "physics/BoxCollider.h"
#include "serializer/FieldTable.h"

#include <imgui.h>
#include <iostream>

namespace
{
constexpr float kTimerWrap = 500.0f;
constexpr float kSortingLift = 1000.0f;

// The time matters only for an animation that repeats, so its row is hidden for one played once.
bool ShowsPlayUntil(const BreakableComp& c)
{
    return c.mbPlayAnim && !c.mbPlayOnce;
}

// The four animation keys are read only when the record names "mbPlayAnim", and then they must be there.
void ReadAnimation(BreakableComp& c, const nlohmann::json& record)
{
    const nlohmann::json& play = Member(record, "mbPlayAnim");
    if (play.is_null())
        return;
    // A missing key makes at() throw, and the fields assigned before it keep their new values. A
    // record without "mbPlayAnim" changes nothing.
    c.mbPlayAnim = play.get<bool>();
    c.mSecondAnimFile = record.at("mSecondAnimFile").get<std::string>();
    c.mSecondAnimation = record.at("mSecondAnimation").get<std::string>();
    c.mbPlayOnce = record.at("mbPlayOnce").get<bool>();
    c.mPlayUntil = record.at("mPlayUntil").get<float>();
}

// Writes all five keys even with the animation off, because ReadAnimation demands the other four
// as soon as "mbPlayAnim" is there.
void WriteAnimation(const BreakableComp& c, nlohmann::json& record)
{
    record["mbPlayAnim"] = c.mbPlayAnim;
    record["mSecondAnimFile"] = c.mSecondAnimFile;
    record["mSecondAnimation"] = c.mSecondAnimation;
    record["mbPlayOnce"] = c.mbPlayOnce;
    record["mPlayUntil"] = c.mPlayUntil;
}

void CopyAnimation(BreakableComp& to, const BreakableComp& from)
{
    to.mbPlayAnim = from.mbPlayAnim;
    to.mSecondAnimFile = from.mSecondAnimFile;
    to.mSecondAnimation = from.mSecondAnimation;
    to.mbPlayOnce = from.mbPlayOnce;
    to.mPlayUntil = from.mPlayUntil;
}

// Covers the same five fields as the read, write and copy functions; a new animation field has to
// be added to all four.
bool SameAnimation(const BreakableComp& a, const BreakableComp& b)
{
    return a.mbPlayAnim == b.mbPlayAnim && a.mSecondAnimFile == b.mSecondAnimFile &&
           a.mSecondAnimation == b.mSecondAnimation && a.mbPlayOnce == b.mbPlayOnce &&
           a.mPlayUntil == b.mPlayUntil;
}

// The animation rows: the skeleton's file and animation combos, "PlayOnce" and its time.
bool EditAnimation(BreakableComp& c)
{
    bool changed = false;
    // Saved first, as the checkbox writes straight into the field. Ticking it without a
    // SpineAnimation on the owner is undone and does not count as a change.
    const bool before = c.mbPlayAnim;
    if (ImGui::Checkbox("PlayAnimation", &c.mbPlayAnim))
    {
        changed = true;
        if (c.mbPlayAnim &&
            (c.GetOwner() == nullptr || c.GetOwner()->GetComponent<SpineAnimation>() == nullptr))
        {
            std::cerr << "Error: Animation Component Required" << std::endl;
            c.mbPlayAnim = before;
            changed = false;
        }
    }
    if (!c.mbPlayAnim)
        return changed;
    if (SpineAnimation* skeleton =
            c.GetOwner() != nullptr ? c.GetOwner()->GetComponent<SpineAnimation>() : nullptr)
    {
        changed |= skeleton->SpineFileCombo(c.mSecondAnimFile);
        changed |= SpineAnimation::AnimationCombo(c.mSecondAnimFile, c.mSecondAnimation);
    }
    changed |= ImGui::Checkbox("PlayOnce", &c.mbPlayOnce);
    if (ShowsPlayUntil(c))
        changed |= ImGui::DragFloat("PlayForXSec (0 = infinite)", &c.mPlayUntil, 0.1f, 0.0f, 0.0f, "%.3f");
    return changed;
}
} // namespace

const IFieldTable* BreakableComp::GetFieldTable() const
{
    using F = Field<BreakableComp>;
    using C = BreakableComp;
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    static const FieldTable<C> table{
        F("hit_number", &C::hit_number).Label("Number of Hits").Optional(),
        F("Spawn_enemy", &C::Spawn_enemy).Label("Spawn Galtza").Optional(),
        F("Break_Texture", &C::Break_Texture).Label(" Texture").Optional(std::string()),
        F("mbUnbreakable", &C::mbUnbreakable).Label("Unbreakable").Optional(),
        F("mbResetParticlesOnHit", &C::mbResetParticlesOnHit).Label("ResetParticlesOnHit").Optional(),
        F::Custom("mbPlayAnim", &ReadAnimation, &WriteAnimation, &CopyAnimation, &SameAnimation,
                  &EditAnimation),
    };
    return &table;
}

// Must run before the first hit is marked, or the mark itself would be saved as the owner's tag.
// The timer starts at 0, so texture and animation are held back until the cooldown has passed
// once.
void BreakableComp::Initialize()
{
    if (mOwner != nullptr)
        mOwnTag = mOwner->Tag;
    mEffectTimer = 0.0f;
    mEffectCooldown = kEffectCooldown;
    PauseParticles(true);
}

ParticleSystem* BreakableComp::Particles() const
{
    return mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr;
}

// The pause goes to every system in the chain, the editor flag to the first one alone.
void BreakableComp::PauseParticles(bool pause) const
{
    ParticleSystem* first = Particles();
    if (first == nullptr)
        return;
    for (ParticleSystem* link = first; link != nullptr; link = link->NextPartSystem)
        link->mbPause = pause;
    first->mbEditorActive = !pause;
}

// Relies on mOwner being set, which Update has tested. The two failures share one flag, so an
// object reports at most one of them, once.
void BreakableComp::ApplyBreakTexture()
{
    if (Break_Texture == nullptr || mEffectTimer <= mEffectCooldown)
        return;
    auto* sprite = mOwner->GetComponent<Sprite>();
    if (sprite == nullptr)
    {
        if (!mbTextureReported)
            std::cerr << "BreakableComp of \"" << mOwner->mName << "\": no Sprite for the break texture "
                      << Break_Texture->GetName() << std::endl;
        mbTextureReported = true;
        return;
    }
    if (Break_Texture->Get() == nullptr)
    {
        if (!mbTextureReported)
            std::cerr << "BreakableComp of \"" << mOwner->mName << "\": break texture "
                      << Break_Texture->GetName() << " is not loaded" << std::endl;
        mbTextureReported = true;
        return;
    }
    const std::string name = Break_Texture->GetName();
    // The texture is already showing: without this return, each later break would lift the sorting
    // position by another 1000 and play the sound again.
    if (sprite->GetTextureName() == name)
        return;
    sprite->SetTexture(name);
    mOwner->mSortingPos.y += kSortingLift;
    if (GameObject* sound = CreateFromArchetype("SFXEmitterBreakable"))
        if (auto* logic = sound->GetComponent<SFXMusicLogic>())
        {
            logic->PlayBreakSound(name);
            logic->Follow(mOwner);
            logic->PlaceAt(mOwner->mPosition);
        }
    mEffectTimer = 0.0f;
}

void BreakableComp::Update()
{
    if (mOwner == nullptr)
        return;
    if (hit_number > 0)
        PauseParticles(true);
    mEffectTimer += FrameTime();
    // The timer is only compared with the cooldown, so it can be folded back instead of growing
    // for as long as the object lives.
    if (mEffectTimer > kTimerWrap)
        mEffectTimer = 2.0f; // stays above the cooldown
    if (mOwner->Tag == kHitMark)
    {
        --hit_number;
        if (hit_number == 0)
        {
            if (!mbUnbreakable)
                mOwner->mbBroken = true;
            // A texture change sets the timer to 0, so the animation below is skipped in this
            // update.
            ApplyBreakTexture();
            if (auto* collider = mOwner->GetComponent<BoxCollider>(); collider != nullptr && !mbUnbreakable)
                collider->ghost = true;
        }
        if (hit_number <= 0)
        {
            auto* skeleton = mOwner->GetComponent<SpineAnimation>();
            if (mbPlayAnim && skeleton != nullptr && mEffectTimer > mEffectCooldown)
            {
                skeleton->PlayTemporary(mSecondAnimFile, mSecondAnimation, mbPlayOnce, mPlayUntil);
                if (GameObject* sound = CreateFromArchetype("SFXEmitterBreakable"))
                    if (auto* logic = sound->GetComponent<SFXMusicLogic>())
                    {
                        logic->PlayBreakSound("Tree");
                        logic->Follow(mOwner);
                        logic->PlaceAt(mOwner->mPosition);
                    }
                mEffectTimer = 0.0f;
            }
            if (ParticleSystem* particles = mbResetParticlesOnHit ? Particles() : nullptr)
                particles->mEmittedCount = 0;
        }
        // Without this the same mark would be counted again in the next update. Several marks set
        // between two updates count as one hit.
        mOwner->Tag = mOwnTag;
    }
    if (hit_number <= 0)
    {
        PauseParticles(false);
        // Leaves one hit to go, so each later hit runs the break again: a count of 3 goes 2, 1, 0
        // and back to 1, and the fourth hit reaches 0 once more. A count that starts at 0 gets
        // here without any hit.
        hit_number = 1;
    }
}

bool BreakableComp::Edit()
{
    return EditFields("BreakableComp");
}
