/*
 * Makes a witch immune for as long as the boss counts her as protected, and otherwise has recorded
 * hits applied to her health. An update asks the boss first and reaches the hit only when the
 * protection is off. The boss is held by handle and searched for by name again whenever the handle
 * yields no logic.
 */
#include "sorginalogic/ABSorginaLogic.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"
#include "serializer/FieldTable.h"
#include "sorginalogic/SorginaLogic.h"

#include <imgui.h>

namespace
{
bool EditorMode()
{
    return (*GameClass::GetInstance())->mbEditorMode;
}

bool EditID(ABSorginaLogic& logic)
{
    return ImGui::InputInt("SorginaID (1, 2, 3)", &logic.mSorginaID, 1, 100);
}
} // namespace

const IFieldTable* ABSorginaLogic::GetFieldTable() const
{
    using F = Field<ABSorginaLogic>;
    // Left out of copying, in line with the empty CopyFrom: a copy keeps its own number.
    static const FieldTable<ABSorginaLogic> table{
        F("SorginaID", &ABSorginaLogic::mSorginaID).Optional().NotCopied().EditWith(&EditID),
    };
    return &table;
}

void ABSorginaLogic::Initialize()
{
    mEnemyLogic = mOwner != nullptr ? mOwner->GetComponent<EnemyLogic>() : nullptr;
    TARKEL_ASSERT(mEnemyLogic != nullptr);
    mBoss = ObjectHandle{};
    // GetBoss gives null in the editor, so the assertion would fail there without cause.
    if (!EditorMode())
    {
        AkerbeltzLogic* akerbeltz_logic = GetBoss();
        TARKEL_ASSERT(akerbeltz_logic != nullptr);
    }
    mHealth = mOwner != nullptr ? mOwner->GetComponent<Health>() : nullptr;
    TARKEL_ASSERT(mHealth != nullptr);
    if (mHealth != nullptr)
        SetWitchHitPoints(*mHealth);
}

AkerbeltzLogic* ABSorginaLogic::GetBoss()
{
    if (EditorMode())
        return nullptr;
    if (AkerbeltzLogic* logic = mBoss.Get<AkerbeltzLogic>())
        return logic;
    // A failed search leaves a null handle, which makes the next call search again.
    GameObject* boss = FindLevelObject("Akerbeltz");
    mBoss = boss != nullptr ? boss->GetHandle() : ObjectHandle{};
    return mBoss.Get<AkerbeltzLogic>();
}

void ABSorginaLogic::Update()
{
    if (mOwner == nullptr || mHealth == nullptr || mOwner->mbPendingDestroy)
        return;
    const AkerbeltzLogic* boss = GetBoss();
    if (boss != nullptr && boss->IsProtected(mSorginaID))
    {
        // The hit stays recorded: it lands the moment the protection ends.
        mHealth->mbImmune = true;
        return;
    }
    mHealth->mbImmune = false;
    if (mEnemyLogic != nullptr)
        ApplyWitchHit(*mEnemyLogic, *mHealth, *mOwner);
}
