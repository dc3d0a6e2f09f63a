#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Color.h"
#include "math/Vec2.h"

#include <array>
#include <vector>

// The altar of the final arena. It frames the arena with its two camera joints as the hero comes near;
// once he has stepped onto it the scenery fades in and the spotlight out, and four seconds later the fight
// starts: the boss rises from below to its post, the three witches sink onto theirs, a stalactite stands by
// each, and the waves start once the boss is in place. When the hero walks away again the static altar
// gives way to the animated one, which plays once. Every object is kept by handle and found again while it
// is missing; what has been spawned is never spawned again, even after it is gone. Nothing is saved.
class AltarComp : public THeaderOnly<AltarComp, ILogic>
{
public:
    static constexpr int kWitches = 3;
    static constexpr float kBossRiseSpeed = 20.0f;
    static constexpr float kWitchSinkSpeed = 20.0f / 3.0f;
    static constexpr float kFadeStep = 0.005f;
    static constexpr float kSpotlightStep = 0.1f;

    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // Never equal: each altar runs its own fight.
    bool Equals(IComp*) override { return false; }
    void StartBossFight();

    // Named objects of the arena, by handle.
    enum Link
    {
        Player,
        Techo,
        Fondo,
        Floor,
        Altar,
        Spotlight,
        AltarAnimated,
        Waves,
        CameraJointAB,
        CameraJointBoss,
        LinkCount
    };
    static const char* LinkName(Link link);
    GameObject* Get(Link link) const { return mLinks[link].Get(); }

    std::array<ObjectHandle, LinkCount> mLinks{};
    std::vector<ObjectHandle> mFires;
    ObjectHandle mBoss;
    std::array<ObjectHandle, kWitches> mWitches{};
    std::array<ObjectHandle, kWitches> mStalactites{};
    bool mbBossSpawned = false;
    std::array<bool, kWitches> mWitchSpawned{};
    // At her post: from then on the altar leaves her be.
    std::array<bool, kWitches> mWitchArrived{};
    Color mFireColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mSwapTimer = 0.0f;
    float mAnimatedLength = 0.0f;
    float mTimer = 0.0f;
    bool mbFightStarted = false;
    Color mSpotlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 mBossPost;
    std::array<Vec2, kWitches> mWitchPosts{};
    bool mbApproached = false;
    bool mbSwapped = false;
    bool mbSwapFinished = false;
    bool mbWavesStarted = false;

private:
    void FindLinks();
    void FindFires();
    void SetJointRanges(float distance);
    void FadeScenery();
    void SwapAltar();
    void RaiseBoss();
    void LowerWitches();
};
