/*
 * Runs an arena that shuts the hero in, and holds its storage and editor panel. Update drives the
 * cycle: while armed it watches the hero's distance, Close raises one object per barrier record,
 * and once enough kills are counted Open is called every update, first stopping the curtains and
 * later removing the walls. The kill count belongs to the hero's PlayerInfo, so the arena works
 * with the difference from a baseline. Records describe walls and are saved, while handles refer
 * to the objects standing in the level. Edit changes the records directly and passes mouse
 * dragging to DragBarriers.
 */
#include "closedareas/ClosedAreas.h"

#include "EditorFlags.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/EditorWidgets.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "physics/BoxCollider.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <cmath>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// True when point lies inside the rectangle of that centre, size and rotation (radians).
bool InsideRotated(Vec2 point, Vec2 centre, Vec2 size, float angle)
{
    // Turning the offset back by the angle puts the point in the rectangle's own axes, where half
    // sizes can be compared. With size (100, 20) turned a quarter and a point 40 above the centre,
    // local becomes (40, 0): within 50 and 10, so inside. The edge counts as inside, and a
    // negative size works through its absolute value.
    const Vec2 d = point - centre;
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    const Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
    return std::fabs(local.x) <= 0.5f * std::fabs(size.x) && std::fabs(local.y) <= 0.5f * std::fabs(size.y);
}

// Starts or stops a whole chain of particle systems: the pause flag goes to each link,
// mbEditorActive to the first alone. A null chain is ignored.
void SetCurtain(ParticleSystem* first, bool running)
{
    if (first == nullptr)
        return;
    first->mbEditorActive = running;
    for (ParticleSystem* link = first; link != nullptr; link = link->NextPartSystem)
        link->mbPause = !running;
}
} // namespace

void BarrierRecord::FromJson(const nlohmann::json& record)
{
    mPosition.FromJson(Member(record, "mPosition"));
    mScale.FromJson(Member(record, "mScale"));
    mOrientation = ReadFloat(record, "mOrientation");
    FieldRead(mTexture, Member(record, "mTextureName"), FieldInfo{});
}

void BarrierRecord::ToJson(nlohmann::json& record) const
{
    mPosition.ToJson(record["mPosition"]);
    mScale.ToJson(record["mScale"]);
    record["mOrientation"] = static_cast<double>(mOrientation);
    FieldWrite(mTexture, record["mTextureName"]);
}

// Resets the run state, so a loaded arena starts armed whatever happened before. Without a hero
// the handle stays empty and Update returns early.
void ClosedAreas::Initialize()
{
    GameObject* hero = FindLevelObject("player");
    mPlayer = hero != nullptr ? hero->GetHandle() : ObjectHandle{};
    mbArmed = true;
    PlayerInfo* playerinfo = mPlayer.Get<PlayerInfo>();
    TARKEL_ASSERT(playerinfo != nullptr);
    mbLocked = false;
    mbCaptureBaseline = false;
    mbCompleted = false;
    // Whatever the file held: the baseline is taken when the barriers rise.
    initial_enemies = 0;
    mOpenTimer = 0.0f;
}

void ClosedAreas::Update()
{
    const PlayerInfo* info = mPlayer.Get<PlayerInfo>();
    const GameObject* hero = mPlayer.Get();
    // The hero is resolved anew each update, so the arena stands still while he, his PlayerInfo or
    // the owner is missing.
    if (info == nullptr || hero == nullptr || mOwner == nullptr)
        return;
    if (mbCaptureBaseline)
    {
        // Taken the update after closing, so kills of the closing frame do not count.
        initial_enemies = info->mEnemyKills;
        mbCaptureBaseline = false;
    }
    // With a baseline of 12 and enemy_count 5, 16 kills give 4 and the arena stays shut; 17 give 5
    // and it opens. While armed the count is not consulted, since no baseline has been taken yet.
    if (mbArmed || info->mEnemyKills - initial_enemies < enemy_count)
    {
        const float distance = (hero->mPosition - mOwner->mPosition).Length();
        // Strictly nearer: at range 100 a distance of exactly 100 does not close the arena.
        // Testing mbArmed keeps a shut arena from raising its walls again.
        if (range > distance && mbArmed)
            Close();
        return;
    }
    Open();
}

// Builds one wall from the barrier archetype and returns it, or null when none could be created,
// which Close skips.
GameObject* ClosedAreas::RaiseBarrier(const BarrierRecord& record)
{
    GameObject* barrier = CreateFromArchetype("barrier");
    if (barrier == nullptr)
        return nullptr;
    // UpdateCell takes the old position as well as the new one, so it must run before mPosition is
    // overwritten.
    barrier->UpdateCell(barrier->mPosition, record.mPosition);
    barrier->mPosition = record.mPosition;
    barrier->mScale = record.mScale;
    barrier->mRotation = record.mOrientation;
    BoxCollider* collider = barrier->GetComponent<BoxCollider>();
    if (collider != nullptr)
        collider->mCollSize = record.mScale;
    if (ParticleSystem* curtain = barrier->GetComponent<ParticleSystem>())
    {
        // The curtain runs along the wall.
        const float half = (collider != nullptr ? collider->mCollSize.x : record.mScale.x) * 0.5f;
        // Both ends are offsets without the barrier's position, opposite each other across its
        // centre. A wall 200 wide gives (100, 0) and (-100, 0) unrotated, and (0, 100) and (0,
        // -100) after a quarter turn.
        curtain->mLineStart = {std::cos(record.mOrientation) * half, std::sin(record.mOrientation) * half};
        curtain->mLineEnd = Vec2() - curtain->mLineStart;
        SetCurtain(curtain, true);
    }
    if (record.mTexture != nullptr)
        if (Sprite* sprite = barrier->GetComponent<Sprite>())
            sprite->SetTexture(record.mTexture->mName);
    return barrier;
}

// Update calls this after its baseline check, so the flag set here is taken up one update later.
// Clearing mbArmed makes the closing happen once.
void ClosedAreas::Close()
{
    for (const BarrierRecord& record : mBarriers)
        if (GameObject* barrier = RaiseBarrier(record))
            mBarrierObjects.push_back(barrier->GetHandle());
    mbLocked = true;
    mbCaptureBaseline = true;
    mbArmed = false;
}

// Called on every update after the last needed kill, with mOpenTimer choosing the phase. With
// frames of 0.25 s the first call stops the curtains and the fifth, at 1.0, removes the walls.
// mbLocked stays true until then, so readers see the fight as running through the delay. Later
// calls find no objects left and set the same flags again.
void ClosedAreas::Open()
{
    if (mOpenTimer == 0.0f)
        for (const ObjectHandle& handle : mBarrierObjects)
            if (GameObject* barrier = handle.Get())
                SetCurtain(barrier->GetComponent<ParticleSystem>(), false);
    if (mOpenTimer >= kOpenDelay)
    {
        GameClass& game = **GameClass::GetInstance();
        while (!mBarrierObjects.empty())
        {
            // An object that has gone already resolves to null; its handle is still popped, which
            // keeps the loop moving.
            if (GameObject* barrier = mBarrierObjects.back().Get())
                game.DestroyObject(barrier);
            mBarrierObjects.pop_back();
        }
        mBarriers.clear();
        mbLocked = false;
        mbCompleted = true;
    }
    mOpenTimer += FrameTime();
}

void ClosedAreas::Shutdown()
{
    mBarriers.clear();
    ILogic::Shutdown();
}

// A missing key leaves the current value untouched.
void ClosedAreas::FromJson(const nlohmann::json& record)
{
    if (record.contains("enemy_count"))
        enemy_count = ReadInt(record, "enemy_count");
    if (record.contains("initial_enemies"))
        initial_enemies = ReadInt(record, "initial_enemies");
    if (record.contains("range"))
        range = ReadFloat(record, "range");
    if (!record.contains("Barriers"))
        return;
    // Read into a local list first, so the old records stay whole until every entry has been read.
    std::vector<BarrierRecord> barriers;
    for (const nlohmann::json& entry : Member(record, "Barriers"))
    {
        BarrierRecord barrier;
        barrier.FromJson(entry);
        barriers.push_back(barrier);
    }
    mBarriers = std::move(barriers);
}

void ClosedAreas::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["enemy_count"] = enemy_count;
    record["initial_enemies"] = initial_enemies;
    record["range"] = static_cast<double>(range);
    // Made an array explicitly, so an arena without barriers writes an empty list instead of null.
    nlohmann::json barriers = nlohmann::json::array();
    for (const BarrierRecord& barrier : mBarriers)
    {
        nlohmann::json entry;
        barrier.ToJson(entry);
        barriers.push_back(entry);
    }
    record["Barriers"] = barriers;
}

// The run state (armed, locked, timer, standing walls) is not copied, so a sync does not disturb a
// fight in progress.
void ClosedAreas::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<ClosedAreas*>(other);
    if (source == nullptr || source == this)
        return;
    range = source->range;
    enemy_count = source->enemy_count;
    initial_enemies = source->initial_enemies;
    // Replaced, not appended: every archetype sync would otherwise add the archetype's barriers again, and an
    // arena that rises doubled walls is saved with them.
    mBarriers = source->mBarriers;
}

bool ClosedAreas::Equals(IComp* other)
{
    // The barriers and the range take part too: an instance that differs there must be saved in full.
    auto* o = dynamic_cast<ClosedAreas*>(other);
    return o != nullptr && o->enemy_count == enemy_count && o->initial_enemies == initial_enemies &&
           o->range == range && o->mBarriers == mBarriers;
}

bool ClosedAreas::Edit()
{
    // Unless the header is open no widgets are drawn, and the result is true just for a removal
    // request.
    const HeaderState state = BeginEditHeader("ClosedAreas");
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    bool changed = ImGui::InputInt("Initial Enemies", &enemy_count);
    changed |= ImGui::InputFloat("Range", &range, 0.0f, 0.0f, "%.3f");
    const Vec2 centre = mOwner != nullptr ? mOwner->mPosition : Vec2();
    RenderManager& render = **RenderManager::GetInstance();
    render.DrawCircle(centre, 2.0f * range, 100, kWhite, 1.0f);
    if (ImGui::Button("Add Barrier"))
    {
        BarrierRecord barrier;
        barrier.mPosition = centre;
        barrier.mScale = mOwner != nullptr ? mOwner->mScale * 2.0f : Vec2(2.0f, 2.0f);
        mBarriers.push_back(barrier);
        changed = true;
    }
    for (size_t i = 0; i < mBarriers.size(); ++i)
    {
        BarrierRecord& barrier = mBarriers[i];
        render.DrawRotatedRect(barrier.mPosition, barrier.mOrientation, barrier.mScale.x, barrier.mScale.y,
                               kWhite);
        const std::string label = "BARRIER  " + std::to_string(i + 1);
        // The widgets of each barrier share the same labels; the index as an ID scope keeps ImGui
        // from mixing them up.
        ImGui::PushID(static_cast<int>(i));
        const bool open = ImGui::TreeNode(label.c_str());
        ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f);
        if (ImGui::Button("##remove", ImVec2(14.0f, 14.0f)))
        {
            // TreePop is due only when TreeNode returned true, and PopID must also run before the
            // break, or ImGui's stacks stay unbalanced.
            if (open)
                ImGui::TreePop();
            ImGui::PopID();
            // Erasing invalidates the barrier reference and shifts later indices, so the loop
            // stops here and the selection is dropped; a drag under way then ends in DragBarriers.
            mBarriers.erase(mBarriers.begin() + static_cast<std::ptrdiff_t>(i));
            mSelectedBarrier = -1;
            changed = true;
            break;
        }
        if (open)
        {
            // InputFloat2 writes two floats from this address, so it relies on y directly
            // following x in Vec2.
            changed |= ImGui::InputFloat2("Barrier Pos", &barrier.mPosition.x);
            changed |= ImGui::InputFloat2("Barrier Scale", &barrier.mScale.x);
            // Shown in degrees, stored in radians.
            changed |= ImGui::SliderAngle("Barrier Rotation", &barrier.mOrientation);
            changed |= TextureCombo(" Texture", barrier.mTexture, nullptr);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    DragBarriers();
    EndEditHeader();
    return changed;
}

// Moves a barrier with the left mouse button: a fresh press inside one picks it, and while the
// button is held its centre sits at the mouse.
void ClosedAreas::DragBarriers()
{
    const InputHandler& input = **InputHandler::GetInstance();
    const Vec2 mouse = input.GetMouseWorldPosition();
    const bool down = input.mMouseCurrent[0];
    if (down && !input.mMousePrevious[0] && !mbDragging)
    {
        // Where barriers overlap, the one with the lowest index is picked.
        for (size_t i = 0; i < mBarriers.size(); ++i)
            if (InsideRotated(mouse, mBarriers[i].mPosition, mBarriers[i].mScale, mBarriers[i].mOrientation))
            {
                mSelectedBarrier = static_cast<int>(i);
                mbDragging = true;
                EditorHandleDragging = true;
                break;
            }
    }
    if (!mbDragging)
        return;
    // The index is checked as well as the button, because a removal in Edit can leave no valid
    // selection during a drag.
    if (!down || mSelectedBarrier < 0 || mSelectedBarrier >= static_cast<int>(mBarriers.size()))
    {
        mbDragging = false;
        EditorHandleDragging = false;
        return;
    }
    mBarriers[static_cast<size_t>(mSelectedBarrier)].mPosition = mouse;
}
