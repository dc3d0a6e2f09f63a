#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

// A trigger that carries the hero to "spawn_point": touching it fades the screen out through the HUD's
// "fader", moves the hero, the companion and the camera of "MainArea" there, holds two seconds with the hero
// kept on the spot, and fades back in. One for the final battle ("mbToFinalBattle") works only once the hero
// has defeated at least two witches; with "mClosedTexture" and "mOpenTexture" its sprite shows which it is.
class Teleport : public TComp<Teleport, ILogic>
{
public:
    static constexpr float kFadeStep = 0.01f;
    static constexpr float kHoldTime = 2.0f;
    static constexpr int kWitchesToOpen = 2;

    void Initialize() override;
    void Update() override;
    void OnCollision(BoxCollider* other) override;
    bool Edit() override;
    // Every key optional; a copy takes them all.
    const IFieldTable* GetFieldTable() const override;
    // Equal spawn points.
    bool Equals(IComp* other) override;

    // Whether a hero with this many witch kills may use it. At least, not exactly: the world has three
    // witches, and a hero who beat all three must still reach the final battle.
    bool IsOpenFor(int witchKills) const { return !mbToFinalBattle || witchKills >= kWitchesToOpen; }

    Vec2 spawn_point;
    bool mbToFinalBattle = false;
    // The sprite's looks while the hero may not and may use it; either missing leaves the sprite as it is.
    TResource<Texture>* mClosedTexture = nullptr;
    TResource<Texture>* mOpenTexture = nullptr;
    bool mbRunning = false;
    bool mbHolding = false;
    int TeleportPhase = 0;
    float mFadeAlpha = 0.0f;
    Color mFaderColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mHoldTimer = 0.0f;
    float mHoldTime = kHoldTime;
    ObjectHandle mPlayer;
    ObjectHandle mFader;
    ObjectHandle mCamera;
    ObjectHandle mCompanion;

private:
    void SetFaderAlpha();
    void MoveAll();
    bool IsOpenNow() const;
    void ShowOpenness();
};
