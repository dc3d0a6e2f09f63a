#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <array>

class AnimationChange;
class WaveManager;

// The final boss's board: its three witches ("ABSorgina1".."3", by handle, null once a witch has fallen),
// which phase has begun (lets witch i cast), which witch the boss still protects, and the phase flags its
// states read. The boss itself cannot be hurt; its phase states run the fight. Nothing is saved.
class AkerbeltzLogic : public THeaderOnly<AkerbeltzLogic, ILogic>
{
public:
    static constexpr int kWitches = 3;
    static constexpr float kPhase4Limit = 20.0f;
    static constexpr const char* kMusic = "..//Resources//Sound//Akerbeltz/AkerbeltzFinalBoss.wav";

    void Initialize() override;
    // Takes each witch the first time her object exists.
    void Update() override;
    bool Equals(IComp* other) override { return IsSameType(other); }

    // Witch i (1..3) while she is alive and in the level, else null.
    GameObject* Witch(int i) const;
    // Forgets witch i for good: she has fallen.
    void WitchFell(int i);
    // Witch i was taken and is gone since: she has fallen (a witch not yet taken is not down).
    bool WitchDown(int i) const;
    // Whether the boss shields witch i; a number outside 1..3 names no witch and is never shielded.
    bool IsProtected(int i) const;
    // Whether witch i may cast: her phase has begun.
    bool PhaseStarted(int i) const;
    GameObject* GetPlayer() const { return mPlayer.Get(); }
    WaveManager* GetWaves() const;
    // The waves of the current group are all spawned and dead, and the manager holds.
    bool WaveGroupOver() const;
    // Lets the manager send its next group.
    void ReleaseWaves() const;

    std::array<ObjectHandle, kWitches> Sorginak{};
    std::array<bool, kWitches> mPhaseStarted{};
    std::array<bool, kWitches> mWitchProtected{true, true, true};
    std::array<bool, kWitches> mWitchFound{};
    bool mbPhase2WavesStarted = false;
    bool mbPhase3WavesStarted = false;
    bool mbPhase4WavesStarted = false;
    bool mbPhase3Reached = false;
    bool mbPhase4Reached = false;
    ObjectHandle mPlayer;
    AnimationChange* mAnimation = nullptr;
    ObjectHandle mWaves;
    float mPhase4Time = 0.0f;
    float mPhase4Limit = kPhase4Limit;

private:
    void TakeWitches();
};
