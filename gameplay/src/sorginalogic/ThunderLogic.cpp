/*
 * Steps a strike through warning, bolt and fade with one counter, t, that each phase hands to the
 * next. The base class owns the sequence and the bolt's handle, while derived classes decide what
 * is lit through OnStrike, ShowStrike, ShowFade and OnFinished. Their Initialize calls Reset
 * first, since that links the sprite the assertion then checks. Once mbFinished is set, Update
 * returns at once.
 */
#include "sorginalogic/ThunderLogic.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "platform/os/Assert.h"
#include "sorginalogic/SpellSupport.h"

#include <string>

namespace
{
const Vec2 kBoltOffset{-50.0f, 850.0f};
} // namespace

bool ThunderStrike::Edit()
{
    const std::string label = RegisterType()->mName;
    const HeaderState state = BeginEditHeader(label.c_str());
    if (state == HeaderState::Open)
        EndEditHeader();
    return state == HeaderState::RemoveRequested;
}

void ThunderStrike::Reset()
{
    mbWarningShown = mbLightningRemoved = mbFinished = mbDone = mbLightningSpawned = false;
    mThunderSprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
}

void ThunderStrike::SetMark(float alpha)
{
    if (mThunderSprite != nullptr)
        mThunderSprite->mModColor = Color{1.0f, 1.0f, 1.0f, alpha};
}

void ThunderStrike::Update()
{
    if (mbFinished || mOwner == nullptr)
        return;
    if (!mbWarningShown)
    {
        // Steps of 0.005 from 0 take about 200 updates to reach 1; the mark shows t before the
        // step is added.
        if (t <= 1.0f)
        {
            SetMark(t);
            t += kWarningStep;
        }
        if (t >= 1.0f)
        {
            // Zeroed here because the bolt phase below starts in this same update and counts up
            // from 0 again.
            t = 0.0f;
            mbWarningShown = true;
        }
    }
    if (mbWarningShown && !mbLightningRemoved && t <= 1.0f)
    {
        if (!mbLightningSpawned)
        {
            // Set before spawning, so a failed spawn is not retried and the phase still runs its
            // full length.
            mbLightningSpawned = true;
            if (GameObject* lightning = SpawnAt("lightning", mOwner->mPosition + kBoltOffset))
            {
                mLightning = lightning->GetHandle();
                OnStrike(*lightning);
            }
        }
        ShowStrike();
        t += kStrikeStep;
    }
    if (mbWarningShown && !mbLightningRemoved && t >= 1.0f)
    {
        RemoveObject(mLightning.Get());
        mLightning = ObjectHandle{};
        mbLightningRemoved = true;
    }
    // Entered in the same update that removes the bolt, with t still near 1, so the fade counts
    // down from there without a reset.
    if (mbLightningRemoved)
    {
        if (t >= 0.0f)
        {
            ShowFade();
            t -= kStrikeStep;
        }
        if (t <= 0.0f)
        {
            mbFinished = true;
            OnFinished();
        }
    }
    if (mbFinished)
        mbDone = true;
}

void ThunderStrike::Shutdown()
{
    RemoveObject(mLightning.Get());
    mLightning = ObjectHandle{};
    ILogic::Shutdown();
}

void ThunderLogic::Initialize()
{
    Reset();
    TARKEL_ASSERT(mThunderSprite != nullptr);
    GameObject* screen = FindLevelObject("lightscreen");
    Sprite* screen_sprite = screen != nullptr ? screen->GetComponent<Sprite>() : nullptr;
    TARKEL_ASSERT(screen_sprite != nullptr);
    mLightScreen = screen_sprite != nullptr ? screen->GetHandle() : ObjectHandle{};
}

void ThunderLogic::SetScreen(float alpha) const
{
    if (Sprite* screen = mLightScreen.Get<Sprite>())
        screen->mModColor = Color{1.0f, 1.0f, 1.0f, alpha};
}

void ThunderLogic::ShowStrike()
{
    SetScreen(t);
}

void ThunderLogic::ShowFade()
{
    // ShowStrike leaves the mark alone, so it stays at its last warning alpha until the first
    // fading frame.
    SetMark(0.0f);
    SetScreen(t);
}

void ThunderNoLightLogic::Initialize()
{
    Reset();
    TARKEL_ASSERT(mThunderSprite != nullptr);
}

void ThunderNoLightLogic::OnStrike(GameObject& lightning)
{
    SoundAt("SFXEmitterThunder", lightning.mPosition);
}
