/*
 * Carries the hero, his companion and the camera to spawn_point behind a screen fade. A collision
 * with an open teleport sets mbRunning, and Update then steps through TeleportPhase: 0 raises the
 * fader's alpha, 1 moves everybody and holds, 2 lowers the alpha and ends the run. The hold timer,
 * not the switch, moves phase 1 on to 2. Apart from that, the sprite shows whether the teleport is
 * open, judged by the hero's kill count.
 */
#include "hudlogic/Teleport.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameNames.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/FieldTable.h"

#include <imgui.h>

namespace
{
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The companion's own name is lower case; older levels wrote it capitalised.
GameObject* FindCompanion()
{
    // An object already marked for destruction is passed over, so the other spelling still gets
    // its chance.
    for (const char* name : {"companion", "Companion"})
        if (GameObject* companion = FindLevelObject(name);
            companion != nullptr && !companion->mbPendingDestroy)
            return companion;
    return nullptr;
}

void MoveTo(GameObject& object, const Vec2& position)
{
    // The old position is still needed here, so the cell update comes before the assignment.
    object.UpdateCell(object.mPosition, position);
    object.mPosition = position;
}
} // namespace

const IFieldTable* Teleport::GetFieldTable() const
{
    using F = Field<Teleport>;
    // Built on the first call and shared by all teleports; Edit draws its widgets from this same
    // table.
    static const FieldTable<Teleport> table{
        F("spawn_point", &Teleport::spawn_point).Label(" Spawn point").Optional().Drag(3.0f),
        F("mbToFinalBattle", &Teleport::mbToFinalBattle).Label(" To final boss").Optional(),
        F("mClosedTexture", &Teleport::mClosedTexture).Label(" Closed look").Optional(std::string()),
        F("mOpenTexture", &Teleport::mOpenTexture).Label(" Open look").Optional(std::string()),
    };
    return &table;
}

bool Teleport::Equals(IComp* other)
{
    auto* o = dynamic_cast<Teleport*>(other);
    return o != nullptr && o->spawn_point == spawn_point;
}

void Teleport::Initialize()
{
    SubscribeToCollisions();
    // Clears whatever a previous run left, so the teleport starts idle with no fade or hold in
    // progress.
    TeleportPhase = 0;
    mFadeAlpha = 0.0f;
    mbRunning = false;
    mbHolding = false;
    mHoldTimer = 0.0f;
    // The fader sits in the HUD, whose cells are all read at once, no later than the first cell of the world.
    const GameObject* fader = FindLevelObject("fader");
    mFader = fader != nullptr ? fader->GetHandle() : ObjectHandle();
    if (CheckFound(fader != nullptr, "fader != nullptr", __FILE__, __LINE__))
        CheckFound(fader->GetComponent<Sprite>() != nullptr, "fader_sprite != nullptr", __FILE__, __LINE__);
    const GameObject* companion = FindCompanion();
    mCompanion = companion != nullptr ? companion->GetHandle() : ObjectHandle();
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    Space* main = spaces != nullptr ? spaces->GetSpace(GameNames::kMainArea) : nullptr;
    const CameraComp* camera = (*SpacePartitioning::GetInstance())->GetCamera(main);
    mCamera =
        camera != nullptr && camera->GetOwner() != nullptr ? camera->GetOwner()->GetHandle() : ObjectHandle();
    // Without it the hero still travels; the camera catches up by itself.
    GAME_CHECK(!mCamera.IsNull());
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    ShowOpenness();
}

bool Teleport::IsOpenNow() const
{
    const auto* info = mPlayer.Get<PlayerInfo>();
    // A hero who is missing or has no PlayerInfo counts as having 0 kills.
    return IsOpenFor(info != nullptr ? info->mWitchKills : 0);
}

// Called on start and again each frame, so a kill that opens the teleport shows without a reload.
// If only one look is set, the other state leaves the sprite as it is.
void Teleport::ShowOpenness()
{
    if (mOpenTexture == nullptr && mClosedTexture == nullptr)
        return;
    // A teleport that started before the hero finds him once he is there.
    if (mPlayer.Get() == nullptr)
        if (const GameObject* player = FindLevelObject("player"))
            mPlayer = player->GetHandle();
    TResource<Texture>* look = IsOpenNow() ? mOpenTexture : mClosedTexture;
    if (look == nullptr || mOwner == nullptr)
        return;
    if (auto* sprite = mOwner->GetComponent<Sprite>(); sprite != nullptr && sprite->mTexture != look)
        sprite->mTexture = look;
}

void Teleport::OnCollision(BoxCollider* other)
{
    GameObject* object = other != nullptr ? other->GetOwner() : nullptr;
    if (object == nullptr || object->Tag != static_cast<int>(ObjectTag::Player))
        return;
    const auto* info = object->GetComponent<PlayerInfo>();
    if (!IsOpenFor(info != nullptr ? info->mWitchKills : 0))
        return;
    // Only the flag is set and the phase is left alone, so further contacts during a run do not
    // restart the fade.
    mbRunning = true;
    mPlayer = object->GetHandle();
}

void Teleport::SetFaderAlpha()
{
    mFaderColor = Color{1.0f, 1.0f, 1.0f, mFadeAlpha};
    // A missing fader was reported on start; the hero still travels, unseen.
    if (Sprite* sprite = mFader.Get<Sprite>())
        sprite->mModColor = mFaderColor;
}

// Runs on each frame of phase 1, not just the first, so the hero, companion and camera are held at
// spawn_point until the hold ends.
void Teleport::MoveAll()
{
    GameObject* player = mPlayer.Get();
    if (!GAME_CHECK(player != nullptr))
    {
        // Nobody to carry: the screen comes back.
        TeleportPhase = 2;
        return;
    }
    MoveTo(*player, spawn_point);
    // A companion that joined after the level started is found now.
    if (mCompanion.IsNull())
        if (const GameObject* companion = FindCompanion())
            mCompanion = companion->GetHandle();
    if (GameObject* companion = mCompanion.Get())
        MoveTo(*companion, spawn_point);
    if (GameObject* camera = mCamera.Get())
        camera->mPosition = spawn_point;
    // Starts the timer at the end of Update; setting it again on later frames does not reset the
    // time already counted.
    mbHolding = true;
}

void Teleport::Update()
{
    ShowOpenness();
    if (mbRunning)
    {
        switch (TeleportPhase)
        {
        case 0:
            SetFaderAlpha();
            // The step is added per frame and not scaled by the frame time, so the length of the
            // fade depends on the frame rate, while the hold is measured with FrameTime().
            mFadeAlpha += kFadeStep;
            if (mFadeAlpha >= 1.0f)
                TeleportPhase = 1;
            break;
        case 1:
            MoveAll();
            break;
        // Takes phase 2 and anything above it, so the fade back still finishes if the phase has
        // been counted further.
        default:
            if (mFadeAlpha >= 0.0f)
            {
                SetFaderAlpha();
                mFadeAlpha -= kFadeStep;
            }
            else
            {
                // Back to phase 0, so that the next collision begins with a fresh fade.
                mbRunning = false;
                TeleportPhase = 0;
            }
            break;
        }
    }
    if (mbHolding)
    {
        mHoldTimer += FrameTime();
        if (mHoldTimer >= mHoldTime)
        {
            // Leaves phase 1 for the fade back; the timer is zeroed below so that the next journey
            // gets its full hold.
            ++TeleportPhase;
            mbHolding = false;
            mHoldTimer = 0.0f;
        }
    }
}

bool Teleport::Edit()
{
    // With the header not open there is nothing to draw or end, and true then means that removal
    // was asked for; otherwise the result tells whether a field changed.
    const HeaderState state = BeginEditHeader("Teleport");
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    const bool changed = GetFieldTable()->Edit(*this, sEditLog);
    (*RenderManager::GetInstance())->DrawCircle(spawn_point, 10.0f, 20, kBlue, 1.0f);
    EndEditHeader();
    return changed;
}
