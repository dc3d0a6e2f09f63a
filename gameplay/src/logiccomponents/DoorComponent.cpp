/*
 * Compares the names the hero has collected with the door's key and opens the door on a match.
 * Initialize measures the skeleton's clip and lets it run. Update pauses it after the intro, looks
 * for the key while the door is shut, and pauses the clip again when its remainder has played.
 * mTimer serves both the intro and the opening, so it is reset in between.
 */
#include "logiccomponents/DoorComponent.h"

#include "GameCheck.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"
#include "serializer/FieldTable.h"

#include <imgui.h>

namespace
{
void ReadKeyBuffer(DoorComponent& c, const nlohmann::json& record)
{
    const nlohmann::json& bytes = Member(record, "mKeyNameC");
    if (bytes.is_null())
        return;
    std::string text;
    // The first zero ends the text. Since at() throws past the end, an array with fewer than 30
    // numbers must contain a zero.
    for (size_t i = 0; i < DoorComponent::kNameSize; ++i)
    {
        const int byte = bytes.at(i).get<int>();
        if (byte == 0)
            break;
        // A 30th byte other than zero is dropped, as the edit buffer has room for 29 characters
        // and a terminator.
        if (i + 1 < DoorComponent::kNameSize)
            text.push_back(static_cast<char>(byte));
    }
    c.mKeyNameC = text;
}

void WriteKeyBuffer(const DoorComponent& c, nlohmann::json& record)
{
    nlohmann::json bytes = nlohmann::json::array();
    for (size_t i = 0; i < DoorComponent::kNameSize; ++i)
        bytes.push_back(i < c.mKeyNameC.size() ? static_cast<int>(static_cast<signed char>(c.mKeyNameC[i]))
                                               : 0);
    record["mKeyNameC"] = std::move(bytes);
}

void CopyKeyBuffer(DoorComponent& to, const DoorComponent& from)
{
    to.mKeyNameC = from.mKeyNameC;
}

bool SameKeyBuffer(const DoorComponent& a, const DoorComponent& b)
{
    return a.mKeyNameC == b.mKeyNameC;
}

// An unlabelled text field for the key; its text becomes the key name.
bool EditKey(DoorComponent& c)
{
    char buffer[DoorComponent::kNameSize] = {};
    c.mKeyNameC.copy(buffer, DoorComponent::kNameSize - 1);
    const bool changed = ImGui::InputText("##KeyName", buffer, sizeof(buffer));
    if (changed)
        c.mKeyNameC = buffer;
    // Compared on each call and not only after typing, so a loaded door whose two texts differ is
    // brought into line as soon as the field is drawn, and that counts as a change.
    if (c.mKeyName != c.mKeyNameC)
    {
        c.mKeyName = c.mKeyNameC;
        return true;
    }
    return changed;
}
} // namespace

const IFieldTable* DoorComponent::GetFieldTable() const
{
    using F = Field<DoorComponent>;
    using C = DoorComponent;
    static const FieldTable<C> table{
        F::Custom("mKeyNameC", &ReadKeyBuffer, &WriteKeyBuffer, &CopyKeyBuffer, &SameKeyBuffer, &EditKey),
        F("mbOpen", &C::mbOpen).Label("Open").Optional(),
        F("mKeyName", &C::mKeyName).Optional().Hidden(),
        F("mbAnimated", &C::mbAnimated).Label("Animated").Optional(),
    };
    return &table;
}

void DoorComponent::Initialize()
{
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    mTimer = 0.0f;
    mbIntro = false;
    auto* skeleton = mOwner != nullptr ? mOwner->GetComponent<SpineAnimation>() : nullptr;
    if (skeleton == nullptr)
        return;
    const skel::TrackEntry* entry =
        skeleton->mAnimationState != nullptr ? skeleton->mAnimationState->GetCurrent() : nullptr;
    // Without a current clip the length is 0.
    mOpenLength = entry != nullptr ? entry->mAnimationEnd : 0.0f;
    skeleton->mbPause = false;
    mbIntro = true;
}

// Needs an owner, which Update has tested before it calls. Setting mbOpen also ends the key search
// in later updates.
void DoorComponent::Open()
{
    mbOpen = true;
    if (auto* collider = mOwner->GetComponent<BoxCollider>())
        collider->ghost = true;
}

void DoorComponent::Update()
{
    if (mOwner == nullptr)
        return;
    auto* skeleton = mOwner->GetComponent<SpineAnimation>();
    if (mbIntro)
    {
        mTimer += FrameTime();
        if (mTimer >= kIntroTime)
        {
            mbIntro = false;
            if (skeleton != nullptr)
                skeleton->mbPause = true;
            // The intro has used up this part of the clip: of a 2 s clip, 1.5 s are left to play
            // at the opening.
            mOpenLength -= kIntroTime;
        }
    }
    const GameObject* player = mPlayer.Get();
    if (player == nullptr && !mbPlayerReported)
    {
        mbPlayerReported = true;
        GAME_CHECK(player != nullptr);
    }
    const auto* info = player != nullptr ? player->GetComponent<PlayerInfo>() : nullptr;
    if (!mbOpen && info != nullptr)
        for (const std::string& name : info->Pickable_objects)
        {
            if (name != mKeyName)
                continue;
            // A plain door asks for no closeness: it opens wherever the hero is, as soon as he
            // carries the key.
            if (!mbAnimated)
            {
                if (auto* sprite = mOwner->GetComponent<Sprite>())
                    sprite->mbVisible = false;
                Open();
            }
            else if ((player->mPosition - mOwner->mPosition).Length() <= kAnimatedReach)
            {
                // The clip goes on from the pose in which the intro paused it.
                if (skeleton != nullptr)
                    skeleton->mbPause = false;
                // Counts from the opening now. The block at the end of Update adds this frame's
                // time in the same call.
                mTimer = 0.0f;
                Open();
            }
            // One match settles it, even when the hero is still too far away; the next update
            // searches again.
            break;
        }
    if (mbOpen && mbAnimated)
    {
        mTimer += FrameTime();
        // The pause is set again in each update after the end, which holds the open pose.
        if (mTimer >= mOpenLength && skeleton != nullptr)
            skeleton->mbPause = true;
    }
}

bool DoorComponent::Edit()
{
    return EditFields("DoorComponent");
}
