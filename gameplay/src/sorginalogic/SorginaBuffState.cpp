/*
 * Picks a random unbuffed enemy within range, plays an animation with an optional beam towards it,
 * and marks it as buffed once the animation has run its length. Entry gathers the candidates and
 * starts the timer; with no candidate it asks for the idle states at once. A null mTarget tells
 * the update that there is nothing to do, both after such an empty entry and after finishing.
 */
#include "sorginalogic/SorginaBuffState.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/os/Assert.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <cstdlib>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
constexpr float kLaughAfter = 1.0f;
} // namespace

void SorginaBuffState::GatherCandidates(const GameObject& witch)
{
    // The list is a member and may still hold handles from a buff that was cut short.
    mCandidates.clear();
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    // The enemies live in the level's second space.
    if (spaces == nullptr || spaces->mSpaces.size() < 2)
        return;
    for (const GameObject* object : spaces->mSpaces[1]->mObjects)
    {
        if (object == &witch || object->mbPendingDestroy || object->Tag != static_cast<int>(ObjectTag::Enemy))
            continue;
        // range is a radius and its edge is outside: with 300, an enemy at 299 counts and one at
        // 300 does not.
        if ((object->mPosition - witch.mPosition).Length() >= range)
            continue;
        const EnemyLogic* enemy = object->GetComponent<EnemyLogic>();
        if (enemy != nullptr && !enemy->mbBuffed)
            mCandidates.push_back(object->GetHandle());
    }
}

// Asks for three idle states by name, so the buff needs no knowledge of which witch it runs on.
void SorginaBuffState::ReturnToIdle()
{
    SwitchState(*this, "Sorgina1IdleState");
    SwitchState(*this, "Sorgina2IdleState");
    SwitchState(*this, "Sorgina3IdleState");
}

void SorginaBuffState::OnEnter()
{
    mTarget = ObjectHandle{};
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr)
        return;
    GatherCandidates(*owner);
    if (mCandidates.empty())
    {
        ReturnToIdle();
        return;
    }
    // The list is not empty here, which the modulo needs. A draw of 7 with 3 candidates gives
    // index 1.
    mTarget = mCandidates[static_cast<unsigned>(std::rand()) % mCandidates.size()];
    mAnimation = owner->GetComponent<AnimationChange>();
    TARKEL_ASSERT(mAnimation != nullptr);
    mAnimationComp = owner->GetComponent<SpineAnimation>();
    TARKEL_ASSERT(mAnimationComp != nullptr);
    mAnimationLength = PlayExact(mAnimation, mAnimationComp, "Fury");
    ParticleSystem* first = owner->GetComponent<ParticleSystem>();
    TARKEL_ASSERT(first != nullptr);
    // Without a second link the buff runs without a beam.
    mParticles = first != nullptr ? first->NextPartSystem : nullptr;
    if (mParticles != nullptr)
    {
        // No target object is set for the beam; OnUpdate writes its end point as a position
        // instead.
        mParticles->mDestinationTarget = nullptr;
        mParticles->mbPause = false;
    }
    mTimer = 0.0f;
    mbLaughed = false;
}

void SorginaBuffState::Finish(GameObject* target)
{
    if (EnemyLogic* enemy = target != nullptr ? target->GetComponent<EnemyLogic>() : nullptr)
        enemy->mbBuffed = true;
    if (mParticles != nullptr)
        mParticles->mbPause = true;
    mCandidates.clear();
    ReturnToIdle();
}

void SorginaBuffState::OnUpdate()
{
    if (mTarget.IsNull())
        return;
    GameObject* owner = StateOwner(*this);
    if (owner == nullptr || owner->mbPendingDestroy)
        return;
    // A target being removed resolves to null and ends the buff unmarked: the mark would change nothing on
    // a dying enemy, and no pointer to it is kept, since it may be deleted before this witch updates again
    // (her machine rests while a menu is open, the deletion does not).
    GameObject* target = mTarget.Get();
    const bool going = target == nullptr;
    if (mTimer >= mAnimationLength || going)
    {
        Finish(going ? nullptr : target);
        // Keeps a further update from finishing twice. The local target pointer still serves the
        // rest of this one.
        mTarget = ObjectHandle{};
        // The code below reads the target's position, so a vanished target must leave here.
        if (going)
            return;
    }
    if (mParticles != nullptr)
    {
        mParticles->mPosition = owner->mPosition;
        mParticles->mDestination = target->mPosition;
    }
    if (mTimer > kLaughAfter && !mbLaughed)
    {
        SoundFollowing("SFXEmitterSorLaugh4", owner);
        mbLaughed = true;
    }
    mTimer += FrameTime();
}

bool SorginaBuffState::Edit()
{
    ImGui::PushID("SorginaBuffState");
    // Copied before the widget can write to the field, so that the edit log gets the old value.
    // Equal limits of 0 mean no limits to ImGui.
    const nlohmann::json rangeBefore = range;
    bool changed = ImGui::DragFloat("Area of buffing", &range, 1.0f, 0.0f, 0.0f, "%.3f");
    TrackFieldEdit(IComp::sEditLog, "range", rangeBefore, range, changed);
    const nlohmann::json showBefore = show_range;
    const bool shown = ImGui::Checkbox("Show Range", &show_range);
    TrackFieldEdit(IComp::sEditLog, "show_range", showBefore, show_range, shown);
    ImGui::PopID();
    return changed || shown;
}

// Passes twice the range, which GatherCandidates treats as a radius.
void SorginaBuffState::DebugDraw()
{
    const GameObject* owner = StateOwner(*this);
    if (owner == nullptr || !show_range)
        return;
    (*RenderManager::GetInstance())->DrawCircle(owner->mPosition, 2.0f * range, 100, Color{1, 0, 0, 1}, 1.0f);
}

// A missing key keeps the present value; a "show_range" that is not a boolean raises the JSON
// library's type error.
void SorginaBuffState::FromJson(const nlohmann::json& record)
{
    if (record.contains("range"))
        range = ReadFloat(record, "range");
    if (record.contains("show_range"))
        show_range = record.at("show_range").get<bool>();
}

void SorginaBuffState::ToJson(nlohmann::json& record)
{
    record["_type"] = "SorginaBuffState";
    record["range"] = range;
    record["show_range"] = show_range;
}
