/*
 * Runs an arena witch's shield, the damage she takes and the kill she counts for. Initialize sets
 * her hit points, creates the shield and finds the arena. After that mbShieldUp splits Update in
 * two: while it is true she is immune and the shield is moved along with her, and once
 * SorginaIdleState clears it the shield is removed and hits recorded in EnemyLogic reach her
 * Health. Running out of hit points sets mbFallen, which Shutdown turns into a kill on the
 * player's PlayerInfo.
 */
#include "sorginalogic/SorginaLogic.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "closedareas/ClosedAreas.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/FieldTable.h"
#include "sorginalogic/SpellSupport.h"

#include <algorithm>
#include <imgui.h>

namespace
{
// Indexed by mSorginaID - 1, so HasArenaNumber must hold before a lookup.
const char* const kArenaNames[] = {"closedarea1", "closedarea2", "closedarea3"};
const Vec2 kShieldOffset{0.0f, 100.0f};

bool EditorMode()
{
    return (*GameClass::GetInstance())->mbEditorMode;
}

bool EditID(SorginaLogic& logic)
{
    return ImGui::InputInt("SorginaID (1, 2, 3)", &logic.mSorginaID, 1, 100);
}
} // namespace

void SetWitchHitPoints(Health& health)
{
    // Read before the maximum is overwritten, because the difference decides the new points. With
    // 25 of 30 she gets 25 + 10 = 35 of 40; with 90 of 100 she is cut to 40.
    const float oldMaximum = health.mMaxHitPoints;
    health.mMaxHitPoints = SorginaLogic::kHitPoints;
    if (oldMaximum < SorginaLogic::kHitPoints)
        health.mHitPoints += SorginaLogic::kHitPoints - oldMaximum;
    else
        health.mHitPoints = std::min(health.mHitPoints, SorginaLogic::kHitPoints);
}

void ApplyWitchHit(EnemyLogic& enemy, Health& health, GameObject& witch)
{
    switch (enemy.mLastHit)
    {
    case HitKind::HammerHit:
    case HitKind::SuperHammerHit:
        health.TakeDamage(enemy.mLastHit == HitKind::HammerHit ? SorginaLogic::kHammerDamage
                                                               : SorginaLogic::kSuperHammerDamage);
        // Cleared only after the damage is chosen from it, and cleared so that the next update
        // does not count the same blow again.
        enemy.mLastHit = HitKind::None;
        SoundAt("SFXEmitterSorHurt1", witch.mPosition);
        break;
    case HitKind::Tackle:
    case HitKind::HammerSpin:
        enemy.mLastHit = HitKind::None;
        break;
    case HitKind::None:
        break;
    }
}

const IFieldTable* SorginaLogic::GetFieldTable() const
{
    using F = Field<SorginaLogic>;
    static const FieldTable<SorginaLogic> table{
        F("SorginaID", &SorginaLogic::mSorginaID).Optional().NotCopied().EditWith(&EditID),
    };
    return &table;
}

ClosedAreas* SorginaLogic::GetArena() const
{
    return mArenaObject.Get<ClosedAreas>();
}

void SorginaLogic::Initialize()
{
    mEnemyLogic = mOwner != nullptr ? mOwner->GetComponent<EnemyLogic>() : nullptr;
    TARKEL_ASSERT(mEnemyLogic != nullptr);
    mHealth = mOwner != nullptr ? mOwner->GetComponent<Health>() : nullptr;
    TARKEL_ASSERT(mHealth != nullptr);
    if (mHealth != nullptr)
        SetWitchHitPoints(*mHealth);
    mbFallen = false;

    // A number that names no arena gets no shield: nothing would ever lower it.
    if (!EditorMode() && HasArenaNumber())
    {
        GameObject* shield = CreateFromArchetype("Shield");
        TARKEL_ASSERT(shield != nullptr);
        mShield = shield != nullptr ? shield->GetHandle() : ObjectHandle{};
        mbShieldUp = true;
        mbShieldRemoved = false;
    }
    else
        mbShieldUp = false;

    // Emptied first, so a failed lookup or a changed number does not leave the arena of an earlier
    // Initialize in place.
    mArenaObject = ObjectHandle{};
    if (!EditorMode() && HasArenaNumber())
    {
        GameObject* area = FindLevelObject(kArenaNames[mSorginaID - 1]);
        TARKEL_ASSERT(area != nullptr);
        ClosedAreas* closedarea = area != nullptr ? area->GetComponent<ClosedAreas>() : nullptr;
        TARKEL_ASSERT(closedarea != nullptr);
        if (closedarea != nullptr)
            mArenaObject = area->GetHandle();
    }
}

void SorginaLogic::Update()
{
    if (mOwner == nullptr || mHealth == nullptr || mOwner->mbPendingDestroy)
        return;
    if (mbShieldUp)
    {
        // Set again on each update while the shield is up, and the return below keeps recorded
        // hits from being applied in that time.
        mHealth->mbImmune = true;
        if (GameObject* shield = mShield.Get())
            PlaceObject(*shield, mOwner->mPosition + kShieldOffset);
        return;
    }
    // mbShieldRemoved makes this a single step, although the code below it runs on every later
    // update.
    if (!mbShieldRemoved && mSorginaID != 0)
    {
        RemoveObject(mShield.Get());
        mShield = ObjectHandle{};
        mbShieldRemoved = true;
    }
    mHealth->mbImmune = false;
    if (mEnemyLogic != nullptr)
        ApplyWitchHit(*mEnemyLogic, *mHealth, *mOwner);
    // Stored as a flag so that Shutdown can tell a kill without reading mHealth while her object
    // is going away.
    if (mHealth->mHitPoints <= 0.0f)
        mbFallen = true;
}

void SorginaLogic::Shutdown()
{
    ILogic::Shutdown();
    if (!mbFallen || EditorMode())
        return;
    // Reset before counting, so a second Shutdown without a new fall adds no kill.
    mbFallen = false;
    GameObject* player = FindLevelObject("player");
    if (PlayerInfo* info = player != nullptr ? player->GetComponent<PlayerInfo>() : nullptr)
        info->mWitchKills += 1;
}
