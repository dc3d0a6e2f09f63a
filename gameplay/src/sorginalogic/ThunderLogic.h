#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

class Sprite;

// A thunder strike in three steps, counted in frames: the warning mark fades in (t 0 -> 1 by 0.005), the
// bolt ("lightning", 50 left of and 850 above the mark) stands while t runs 0 -> 1 by 0.05, then it goes and
// t runs back to 0; then the strike is done and does nothing more. What it lit ends dark (its last fading
// step alone would leave 0.05). Its bolt goes with it if the strike is removed first. Nothing is saved.
class ThunderStrike : public ILogic
{
public:
    static constexpr float kWarningStep = 0.005f;
    static constexpr float kStrikeStep = 0.05f;

    void Update() override;
    void Shutdown() override;
    bool Edit() override;
    void FromJson(const nlohmann::json&) override {}
    void ToJson(nlohmann::json& record) override { WriteTypeTag(record); }
    void CopyFrom(IComp*) override {}

    ObjectHandle mLightning;
    Sprite* mThunderSprite = nullptr;
    float t = 0.0f;
    bool mbWarningShown = false;
    bool mbLightningRemoved = false;
    bool mbFinished = false;
    bool mbDone = false;
    bool mbLightningSpawned = false;

protected:
    // Clears the flags and links the mark's own sprite.
    void Reset();
    // The first frame of the bolt, right after it is spawned.
    virtual void OnStrike(GameObject&) {}
    // Each frame of the bolt, and of its fading.
    virtual void ShowStrike() = 0;
    virtual void ShowFade() = 0;
    // The strike is over: whatever it lit is dark again.
    virtual void OnFinished() {}
    void SetMark(float alpha);
};

// The arena witch's thunder: the whole screen whitens through the HUD's "lightscreen" and clears again.
class ThunderLogic : public TComp<ThunderLogic, ThunderStrike, ILogic>
{
public:
    void Initialize() override;
    bool Equals(IComp* other) override { return IsSameType(other); }

    ObjectHandle mLightScreen;

protected:
    void ShowStrike() override;
    void ShowFade() override;
    void OnFinished() override { SetScreen(0.0f); }

private:
    void SetScreen(float alpha) const;
};

// The final fight's thunder: no flash; the mark vanishes as the bolt falls, with the thunder's sound.
class ThunderNoLightLogic : public TComp<ThunderNoLightLogic, ThunderStrike, ILogic>
{
public:
    void Initialize() override;
    bool Equals(IComp* other) override { return IsSameType(other); }

protected:
    void OnStrike(GameObject& lightning) override;
    void ShowStrike() override { SetMark(0.0f); }
    void ShowFade() override { SetMark(0.0f); }
};
