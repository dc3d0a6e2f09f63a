/*
 * When the player's object touches this one, the cue stored here is passed to the music logic on
 * the player's object. Initialize finds that object once and keeps a handle; OnCollision filters
 * contacts by tag, then works through the handle.
 */
#include "ChangeBackMusicLogic.h"

#include "BackgroundMusicLogic.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "audio/AudioManager.h"
#include "physics/BoxCollider.h"
#include "serializer/FieldTable.h"

#include <imgui.h>

namespace
{
// The combo opens on the first registered sound whatever the cue is.
bool EditCue(ChangeBackMusicLogic& logic)
{
    const AudioManager& manager = **AudioManager::GetInstance();
    bool changed = false;
    // front() on an empty vector is undefined, so an empty sound list shows an empty preview.
    const char* preview = manager.mSoundNames.empty() ? "" : manager.mSoundNames.front().c_str();
    if (ImGui::BeginCombo(" Sound", preview))
    {
        for (const std::string& name : manager.mSoundNames)
            if (ImGui::Selectable(name.c_str(), false))
            {
                logic.mCue = name;
                changed = true;
            }
        ImGui::EndCombo();
    }
    return changed;
}
} // namespace

const IFieldTable* ChangeBackMusicLogic::GetFieldTable() const
{
    using F = Field<ChangeBackMusicLogic>;
    static const FieldTable<ChangeBackMusicLogic> table{
        F("mCue", &ChangeBackMusicLogic::mCue).Optional().EditWith(&EditCue),
    };
    return &table;
}

void ChangeBackMusicLogic::Initialize()
{
    SubscribeToCollisions();
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
}

void ChangeBackMusicLogic::OnCollision(BoxCollider* other)
{
    const GameObject* object = other != nullptr ? other->GetOwner() : nullptr;
    if (object == nullptr || object->Tag != static_cast<int>(ObjectTag::Player))
        return;
    BackgroundMusicLogic* music = mPlayer.Get<BackgroundMusicLogic>();
    // Comparing names first keeps further contacts from requesting the track that is already
    // current. If the handle yields no music logic, the contact is ignored.
    if (music != nullptr && music->GetCurrentMusicName() != mCue)
        music->SetMusic(mCue);
}
