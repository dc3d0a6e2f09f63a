/*
 * Casts one thunder strike and keeps the witch in the state until it ends.
 * ThunderSpellState::OnEnter starts "Fury", creates the object named by Archetype() and places it
 * near the hero. The derived OnUpdate methods poll StrikeOver() and ask for their own return
 * state, and OnExit removes the strike. The handle mThunder links these steps, so a strike that
 * disappears early simply reads as over.
 */
#include "sorginalogic/SorginaThunderState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"
#include "sorginalogic/ThunderLogic.h"

#include <cstdlib>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <string>

void ThunderSpellState::OnEnter()
{
    GameObject* owner = StateOwner(*this);
    mAnimation = owner != nullptr ? owner->GetComponent<AnimationChange>() : nullptr;
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationComp = owner != nullptr ? owner->GetComponent<SpineAnimation>() : nullptr;
    TARKEL_ASSERT(mAnimationComp != nullptr);
    PlayExact(mAnimation, mAnimationComp, "Fury");
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    mRadius = DrawBelow(max_radious);
    mAngle = std::rand() % 360;
    // Emptied before the creation, so if that fails StrikeOver() is true at once and the witch
    // does not wait for a strike that never came.
    mThunder = ObjectHandle{};
    GameObject* thunder = CreateFromArchetype(Archetype());
    if (thunder == nullptr)
        return;
    mThunder = thunder->GetHandle();
    ThunderStrike* thunderlogic = thunder->GetComponent<ThunderStrike>();
    TARKEL_ASSERT(thunderlogic != nullptr);
    // Without a hero the strike falls around the witch.
    const Vec2 centre = player != nullptr ? player->mPosition : owner != nullptr ? owner->mPosition : Vec2();
    // The point is fixed here from the hero's position on entry; this state does not move the
    // strike afterwards.
    PlaceObject(*thunder, PointAround(centre, mRadius, mAngle));
}

ThunderStrike* ThunderSpellState::GetStrike() const
{
    return mThunder.Get<ThunderStrike>();
}

bool ThunderSpellState::StrikeOver() const
{
    const ThunderStrike* strike = GetStrike();
    return strike == nullptr || strike->mbDone;
}

// Also covers leaving before the strike is done, when its object would otherwise stay behind.
void ThunderSpellState::OnExit()
{
    RemoveObject(mThunder.Get());
    mThunder = ObjectHandle{};
}

bool ThunderSpellState::Edit()
{
    ImGui::PushID(mName.c_str());
    const nlohmann::json before = max_radious;
    // Equal limits of 0 and 0 tell ImGui not to clamp the value.
    const bool changed = ImGui::DragInt("Max distance from the player", &max_radious, 1.0f, 0, 0, "%d");
    TrackFieldEdit(IComp::sEditLog, "max_radious", before, max_radious, changed);
    ImGui::PopID();
    return changed;
}

void ThunderSpellState::DebugDraw()
{
    if (const GameObject* owner = StateOwner(*this))
        (*RenderManager::GetInstance())
            ->DrawCircle(owner->mPosition, 2.0f * static_cast<float>(max_radious), 100, Color{1, 0, 0, 1},
                         1.0f);
}

void ThunderSpellState::FromJson(const nlohmann::json& record)
{
    // Without the key the current radius stays, which is 500 for a new state.
    if (record.contains("max_radious"))
        max_radious = ReadInt(record, "max_radious");
}

void ThunderSpellState::ToJson(nlohmann::json& record)
{
    // Taken from the registered type and not written as a literal, because two derived classes
    // share this method.
    record["_type"] = RegisterType()->mName;
    record["max_radious"] = max_radious;
}

void SorginaThunderState::OnUpdate()
{
    if (StrikeOver())
        SwitchState(*this, "Sorgina3IdleState");
}

void ABSorginaThunderState::OnEnter()
{
    // The base entry creates the strike that OnUpdate polls, so an override has to call it.
    ThunderSpellState::OnEnter();
    mTimer = 0.0f;
    mbScreamed = false;
}

void ABSorginaThunderState::OnUpdate()
{
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy)
        return;
    mTimer += FrameTime();
    // Tested before the end of the strike, so an update that passes both marks still plays the
    // scream; a strike over within the first second ends without one.
    if (mTimer > kScreamAfter && !mbScreamed)
    {
        SoundFollowing("SFXEmitterSorScream", owner);
        mbScreamed = true;
    }
    if (StrikeOver())
    {
        mTimer = 0.0f;
        SwitchState(*this, "ABSorgina3");
    }
}
