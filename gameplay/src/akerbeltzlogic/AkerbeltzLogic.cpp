/*
 * Holds the fight's shared record: handles to the witches, the player and the wave manager, plus
 * flags that the phase states read and set. Initialize clears it and takes what already exists,
 * then Update keeps looking for witches and waves that appear later. Callers number witches 1 to 3
 * and the arrays use slots 0 to 2, so the query methods check the number first and answer null or
 * false outside that range.
 */
#include "akerbeltzlogic/AkerbeltzLogic.h"

#include "BackgroundMusicLogic.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/WaveManager.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"

namespace
{
const char* const kWitchNames[AkerbeltzLogic::kWitches] = {"ABSorgina1", "ABSorgina2", "ABSorgina3"};

bool ValidWitch(int i)
{
    return i >= 1 && i <= AkerbeltzLogic::kWitches;
}
} // namespace

void AkerbeltzLogic::Initialize()
{
    mPhase4Time = 0.0f;
    mPhase4Limit = kPhase4Limit;
    mbPhase2WavesStarted = mbPhase3WavesStarted = mbPhase4WavesStarted = false;
    mbPhase3Reached = mbPhase4Reached = false;

    GameObject* player = FindLevelObject("player");
    if (BackgroundMusicLogic* music =
            player != nullptr ? player->GetComponent<BackgroundMusicLogic>() : nullptr)
        music->SetMusic(kMusic);
    // In editor mode the timers, flags and music above are set, but the handles and witch arrays
    // below keep what they held.
    if ((*GameClass::GetInstance())->mbEditorMode)
        return;

    Sorginak = {};
    mAnimation = mOwner != nullptr ? mOwner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    mWitchFound = {};
    mPhaseStarted = {};
    mWitchProtected = {true, true, true};
    TakeWitches();
    GameObject* waves = FindLevelObject("Waves");
    mWaves = waves != nullptr ? waves->GetHandle() : ObjectHandle{};
}

void AkerbeltzLogic::Update()
{
    if ((*GameClass::GetInstance())->mbEditorMode)
        return;
    TakeWitches();
    // The waves may stream in after the boss.
    if (mWaves.Get() == nullptr)
        if (GameObject* waves = FindLevelObject("Waves"))
            mWaves = waves->GetHandle();
}

void AkerbeltzLogic::TakeWitches()
{
    for (int i = 0; i < kWitches; ++i)
    {
        // A slot is filled once. A fallen witch's empty slot is therefore not taken by a later
        // object of the same name, which would make WitchDown false again.
        if (mWitchFound[i])
            continue;
        // A witch already marked for destruction is passed over, since taking her would make her
        // count as fallen once her handle went null.
        if (GameObject* witch = FindLevelObject(kWitchNames[i]); witch != nullptr && !witch->mbPendingDestroy)
        {
            Sorginak[i] = witch->GetHandle();
            mWitchFound[i] = true;
        }
    }
}

GameObject* AkerbeltzLogic::Witch(int i) const
{
    return ValidWitch(i) ? Sorginak[i - 1].Get() : nullptr;
}

void AkerbeltzLogic::WitchFell(int i)
{
    if (ValidWitch(i))
        Sorginak[i - 1] = ObjectHandle{};
}

bool AkerbeltzLogic::WitchDown(int i) const
{
    // Before witch 2 appears, mWitchFound[1] is false and she is not down; once taken, she is down
    // as soon as her handle gives null.
    return ValidWitch(i) && mWitchFound[i - 1] && Witch(i) == nullptr;
}

bool AkerbeltzLogic::IsProtected(int i) const
{
    return ValidWitch(i) && mWitchProtected[i - 1];
}

bool AkerbeltzLogic::PhaseStarted(int i) const
{
    return ValidWitch(i) && mPhaseStarted[i - 1];
}

WaveManager* AkerbeltzLogic::GetWaves() const
{
    return mWaves.Get<WaveManager>();
}

bool AkerbeltzLogic::WaveGroupOver() const
{
    WaveManager* waves = GetWaves();
    // ReleaseWaves clears mbHold, so this stays false from a release until the manager holds
    // again. Without a manager it is false too, and the witch stays protected.
    return waves != nullptr && waves->AllEnemiesDead() && waves->mLeftToSpawn == 0 && waves->mbHold;
}

void AkerbeltzLogic::ReleaseWaves() const
{
    if (WaveManager* waves = GetWaves())
        waves->mbHold = false;
}
