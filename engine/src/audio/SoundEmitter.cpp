/*
 * Ties a component to one registered sound and to a slot of the manager's pool. Play gets a slot
 * from AudioManager and claims it through TakeSlot; from then on GetSlot tells whether it is still
 * this emitter's, and Stop and SetSound reach the channel through that check. Emitters also sit in
 * a list of their own, through which the manager unlinks and relinks sounds and clears slot
 * pointers. The field hooks save and load the sound by its path, not its pointer.
 */
#include "audio/SoundEmitter.h"

#include "audio/AudioManager.h"
#include "audio/ChannelSlot.h"
#include "resourcemanager/Sound.h"
#include "serializer/FieldTable.h"

#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
// Every emitter alive, clones included: an unloaded sound or a freed pool must not leave any of them with a
// dangling pointer, and clones are in no list of the manager.
std::vector<SoundEmitter*>& AllEmitters()
{
    static std::vector<SoundEmitter*> emitters;
    return emitters;
}

AudioManager& Manager()
{
    return **AudioManager::GetInstance();
}
} // namespace

SoundEmitter::SoundEmitter()
{
    AllEmitters().push_back(this);
    Manager().mEmitters.push_back(this);
}

// The copy shares the sound but gets neither the slot, which has a single owner, nor the play
// flag. It joins AllEmitters only, so the manager's per-frame volume pass does not reach it.
SoundEmitter::SoundEmitter(const SoundEmitter& other)
    : TComp<SoundEmitter, IComp>(), volume(other.volume), isLooping(other.isLooping),
      isPaused(other.isPaused), mSound(other.mSound), sfx(other.sfx), mUnloadedPath(other.mUnloadedPath)
{
    AllEmitters().push_back(this);
}

SoundEmitter::~SoundEmitter()
{
    // The slot stays busy: a sound still playing plays on until it ends or everything is stopped.
    TakeSlot(nullptr);
    // Existing, not Manager, so that an emitter destroyed after the manager does not create a new
    // one.
    if (AudioManager* manager = AudioManager::Existing())
        manager->mEmitters.remove(this);
    std::vector<SoundEmitter*>& all = AllEmitters();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void SoundEmitter::Initialize()
{
    // No sound has been started on the slot yet, so the next Update can take it back; mSlot still
    // points at it, but GetSlot then returns null.
    TakeSlot(Manager().AcquireChannel(sfx));
}

IComp* SoundEmitter::Clone()
{
    return new SoundEmitter(*this);
}

ChannelSlot* SoundEmitter::GetSlot() const
{
    // mSlot may point at a slot that has since been returned or handed to another emitter, so
    // owner and generation must both still match.
    if (mSlot == nullptr || mSlot->mOwner != this || mSlot->mGeneration != mSlotGeneration)
        return nullptr;
    return mSlot;
}

void SoundEmitter::TakeSlot(ChannelSlot* slot)
{
    if (ChannelSlot* previous = GetSlot())
        previous->mOwner = nullptr;
    mSlot = slot;
    mSlotGeneration = 0;
    if (slot != nullptr)
    {
        slot->mOwner = this;
        mSlotGeneration = slot->mGeneration;
    }
}

std::string SoundEmitter::SoundPath() const
{
    return mSound != nullptr ? mSound->mPath : mUnloadedPath;
}

void SoundEmitter::Play(bool loop)
{
    AudioManager& manager = Manager();
    ChannelSlot* slot = manager.Play(mSound, sfx, false);
    if (loop && slot != nullptr)
        slot->SetLooping(true);
    TakeSlot(slot);
    // AudioManager::Play leaves the channel at 0, so the volume has to be set here. Volume 0.8
    // with both factors at 0.5 gives 0.2; distance enters only with the manager's Update.
    if (slot != nullptr)
        slot->SetVolume((sfx ? manager.mSfxVolume : manager.mMusicVolume) * volume * manager.mMasterVolume);
}

void SoundEmitter::SetSound(const std::string& path)
{
    if (mSound != nullptr && mSound->mPath == path)
        return;
    AudioManager& manager = Manager();
    Sound* found = manager.FindFirstSound(path);
    if (found == nullptr)
        return;
    // Stops the old sound before switching; a null slot is ignored. An unknown path has already
    // returned above and leaves the old sound playing.
    manager.Stop(GetSlot(), sfx);
    mSound = found;
    mUnloadedPath.clear();
}

void SoundEmitter::Stop()
{
    Manager().Stop(GetSlot(), sfx);
}

// The hooks of the "cue" key reach the private unloaded path.
struct SoundEmitterFields
{
    // A null filename or an unregistered path keeps the current sound. Of several records with the
    // path, the newest wins.
    static void ReadCue(SoundEmitter& emitter, const nlohmann::json& record)
    {
        const nlohmann::json& filename = Member(Member(record, "cue"), "filename");
        if (filename.is_null())
            return;
        if (Sound* found = Manager().FindLastSound(filename.get<std::string>()))
        {
            emitter.mSound = found;
            emitter.mUnloadedPath.clear();
        }
    }
    // SoundPath falls back to the unloaded path, so saving while the sound is unloaded keeps the
    // reference.
    static void WriteCue(const SoundEmitter& emitter, nlohmann::json& record)
    {
        const std::string path = emitter.SoundPath();
        record["cue"]["filename"] = path.empty() ? nlohmann::json(nullptr) : nlohmann::json(path);
    }
    static void CopyCue(SoundEmitter& to, const SoundEmitter& from)
    {
        to.mSound = from.mSound != nullptr ? Manager().FindFirstSound(from.mSound->mPath) : nullptr;
        to.mUnloadedPath = to.mSound != nullptr ? std::string() : from.mUnloadedPath;
    }
    static bool SameCue(const SoundEmitter& a, const SoundEmitter& b)
    {
        return a.SoundPath() == b.SoundPath();
    }
};

const IFieldTable* SoundEmitter::GetFieldTable() const
{
    using F = Field<SoundEmitter>;
    // Rows are drawn by Edit.
    static const FieldTable<SoundEmitter> table{
        F("sfx", &SoundEmitter::sfx).Lenient().Hidden(),
        F("volume", &SoundEmitter::volume).Hidden(),
        F("isLooping", &SoundEmitter::isLooping).Lenient().Hidden(),
        F("isPaused", &SoundEmitter::isPaused).Lenient().Hidden(),
        F("play", &SoundEmitter::play).Lenient().Hidden().NotCopied().NotCompared(),
        F::Custom("cue", &SoundEmitterFields::ReadCue, &SoundEmitterFields::WriteCue,
                  &SoundEmitterFields::CopyCue, &SoundEmitterFields::SameCue),
    };
    return &table;
}

bool SoundEmitter::Edit()
{
    const HeaderState header = BeginEditHeader("SoundEmitter");
    // When the header is not open, true means that removal was requested, not that a field
    // changed.
    if (header != HeaderState::Open)
        return header == HeaderState::RemoveRequested;

    bool changed = false;
    AudioManager& manager = Manager();
    // The combo opens on the first sound whatever the current one is.
    const char* preview = manager.mSoundNames.empty() ? "" : manager.mSoundNames.front().c_str();
    if (ImGui::BeginCombo(" Sound", preview))
    {
        for (int i = 0; i < manager.mSoundCount; ++i)
            if (ImGui::Selectable(manager.mSoundNames[i].c_str(), false))
            {
                mSound = manager.mSounds[i];
                mUnloadedPath.clear();
                TakeSlot(manager.AcquireChannel(sfx));
                changed = true;
            }
        ImGui::EndCombo();
    }
    if (ImGui::DragFloat(" Volume", &volume, 1.0f, 0.0f, 0.0f, "%.3f"))
    {
        // Equal limits of 0 leave the drag unbounded in ImGui, so the range is enforced here.
        volume = std::clamp(volume, 0.0f, 1.0f);
        changed = true;
    }
    changed |= ImGui::Checkbox("Play", &play);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("Loop", &isLooping);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("SFX", &sfx);

    EndEditHeader();
    return changed;
}

void SoundEmitter::ForgetSound(const Sound* sound)
{
    if (sound == nullptr)
        return;
    for (SoundEmitter* emitter : AllEmitters())
        if (emitter->mSound == sound)
        {
            // Copied before the pointer is cleared, so the record must still be alive during this
            // call; RelinkSound later matches on this path.
            emitter->mUnloadedPath = sound->mPath;
            emitter->mSound = nullptr;
        }
}

void SoundEmitter::RelinkSound(Sound* sound)
{
    // A reload unloads the record and adds a new one of the same path: the emitters follow it.
    for (SoundEmitter* emitter : AllEmitters())
        if (emitter->mSound == nullptr && !emitter->mUnloadedPath.empty() &&
            emitter->mUnloadedPath == sound->mPath)
        {
            emitter->mSound = sound;
            emitter->mUnloadedPath.clear();
        }
}

// The slots themselves are left alone, since their pool is about to be freed. Without this,
// GetSlot would read freed memory.
void SoundEmitter::DropSlots()
{
    for (SoundEmitter* emitter : AllEmitters())
    {
        emitter->mSlot = nullptr;
        emitter->mSlotGeneration = 0;
    }
}
