/*
 * Plays sounds through a pool of 100 channel slots and keeps their volumes current. SetUp opens
 * the system and fills the free list; Play moves a slot to a busy list, and Stop, StopAll or the
 * per-frame Update moves it back. Each hand-out and return raises the slot's generation, which is
 * how an emitter notices that it has lost the slot. Sounds come and go through AddSound and
 * RemoveSound, which also relink or unlink the emitters using them.
 */
#include "audio/AudioManager.h"

#include "GameObject.h"
#include "TypeRegistry.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "platform/audio/ISoundSystem.h"
#include "resourcemanager/Sound.h"

#include <algorithm>
#include <cmath>

namespace
{
// Kept at file level so that Existing can look without creating and the destructor can clear it.
AudioManager* sInstance = nullptr;

Vec2 PositionOf(const IComp& component)
{
    const GameObject* owner = component.GetOwner();
    return owner != nullptr ? owner->mPosition : Vec2{};
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

AudioManager::AudioManager()
{
    mName = "AudioManager";
}

AudioManager::~AudioManager()
{
    // Clears the emitters' slot pointers before the pool goes, so an emitter destroyed later has
    // no slot left to touch.
    ReleaseChannels();
    mSystem.reset();
    if (sInstance == this)
        sInstance = nullptr;
}

TypeNode* AudioManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<AudioManager>().c_str(), TypeName<IBase>().c_str());
}

void* AudioManager::InstanceAddress()
{
    return GetInstance();
}

AudioManager** AudioManager::GetInstance()
{
    if (sInstance == nullptr)
        sInstance = new AudioManager();
    return &sInstance;
}

AudioManager* AudioManager::Existing()
{
    return sInstance;
}

bool AudioManager::SetUp()
{
    return SetUp(CreateSoundSystem());
}

bool AudioManager::SetUp(std::unique_ptr<ISoundSystem> system)
{
    if (mSystem != nullptr)
        ReleaseSystem();
    // A system that fails Init is released and dropped, which leaves the manager silent and makes
    // SetUp return false.
    if (system != nullptr && !system->Init(100))
    {
        system->Release();
        system.reset();
    }
    mSystem = std::move(system);
    if (mSystem != nullptr)
    {
        ReleaseChannels();
        mChannelCount = 100;
        mSlots = std::make_unique<ChannelSlot[]>(mChannelCount);
        for (int i = 0; i < mChannelCount; ++i)
        {
            mSlots[i].mSystem = mSystem.get();
            mFreeSfxSlots.push_back(&mSlots[i]);
        }
    }
    return mSystem != nullptr;
}

void AudioManager::AddSound(Sound* sound)
{
    if (sound == nullptr)
        return;
    // mSounds, mSoundNames and mSoundCount change together: index i means the same sound in both
    // lists. Paths may repeat.
    mSounds.push_back(sound);
    mSoundNames.push_back(sound->mPath);
    ++mSoundCount;
    SoundEmitter::RelinkSound(sound);
}

void AudioManager::RemoveSound(Sound* sound)
{
    // By the record itself, not its path: another record of the same path must stay listed.
    auto it = std::find(mSounds.begin(), mSounds.end(), sound);
    if (it != mSounds.end())
    {
        // Goes first: erasing from mSounds would invalidate the iterator that gives the index.
        mSoundNames.erase(mSoundNames.begin() + (it - mSounds.begin()));
        mSounds.erase(it);
        --mSoundCount;
    }
    SoundEmitter::ForgetSound(sound);
}

Sound* AudioManager::FindFirstSound(const std::string& path) const
{
    for (int i = 0; i < mSoundCount; ++i)
        if (mSoundNames[i] == path)
            return mSounds[i];
    return nullptr;
}

// Searches from the newest, so after a path is added twice this returns the second record and
// FindFirstSound the first.
Sound* AudioManager::FindLastSound(const std::string& path) const
{
    for (int i = mSoundCount - 1; i >= 0; --i)
        if (mSoundNames[i] == path)
            return mSounds[i];
    return nullptr;
}

ChannelSlot* AudioManager::AcquireChannel(bool sfx)
{
    if (mSystem == nullptr)
        return nullptr;
    std::list<ChannelSlot*>* from = nullptr;
    std::list<ChannelSlot*>* to = nullptr;
    if (sfx)
    {
        from = &mFreeSfxSlots;
        to = &mBusySfxSlots;
    }
    else
    {
        // The music list starts empty, so music borrows from effects, and the slot later returns
        // to the music list. After 3 tracks at once the split is 3 music and 97 effects slots;
        // effects never borrow back.
        from = mFreeMusicSlots.empty() ? &mFreeSfxSlots : &mFreeMusicSlots;
        to = &mBusyMusicSlots;
    }
    if (from->empty())
        return nullptr;
    // Splicing moves the node itself: no allocation.
    to->splice(to->end(), *from, std::prev(from->end()));
    ChannelSlot* slot = to->back();
    slot->mOwner = nullptr;
    // The new generation cuts off a former holder: a slot handed out as 1 and returned as 2 goes
    // out next as 3, and an emitter that remembers 1 gets null from GetSlot. The new holder claims
    // the slot with TakeSlot.
    ++slot->mGeneration;
    return slot;
}

ChannelSlot* AudioManager::Play(Sound* sound, bool sfx, bool paused)
{
    if (mSystem == nullptr || sound == nullptr)
        return nullptr;
    ChannelSlot* slot = AcquireChannel(sfx);
    if (slot == nullptr)
        return nullptr;
    // Started paused so that nothing is heard before the volume is set to 0.
    slot->mChannel = mSystem->PlaySound(sound->mSound, true);
    if (slot->HasChannel())
    {
        slot->SetLooping(false);
        slot->SetVolume(0.0f);
        slot->SetPaused(paused);
    }
    // Returned even when no channel came back; the slot then counts as not playing, so the next
    // Update reclaims it.
    return slot;
}

void AudioManager::Release(ChannelSlot& slot)
{
    slot.mOwner = nullptr;
    ++slot.mGeneration;
}

// sfx must match the flag the slot was acquired with, since it picks the lists. A slot absent from
// that busy list is neither moved nor taken from its holder.
void AudioManager::Stop(ChannelSlot* slot, bool sfx)
{
    if (mSystem == nullptr || slot == nullptr)
        return;
    mSystem->Stop(slot->mChannel);
    std::list<ChannelSlot*>& busy = sfx ? mBusySfxSlots : mBusyMusicSlots;
    std::list<ChannelSlot*>& free = sfx ? mFreeSfxSlots : mFreeMusicSlots;
    auto it = std::find(busy.begin(), busy.end(), slot);
    if (it == busy.end())
        return;
    free.splice(free.end(), busy, it);
    Release(*slot);
}

float AudioManager::DistanceFactor(float distance, const SoundListener& listener)
{
    if (distance > listener.maxVolLimit)
        return 0.0f;
    if (distance < listener.minVolLimit)
        return 1.0f;
    // A rate of 0 or below (or not a number) would divide by zero or rise with distance: full volume up
    // to the outer limit instead.
    if (!(listener.rate > 0.0f))
        return 1.0f;
    // With minVolLimit 100 and rate 400, distance 200 gives 0.75. Past 500 the result falls below
    // 0 if the outer limit lies further out, and EmitterVolume clamps it.
    return 1.0f - (distance - listener.minVolLimit) / listener.rate;
}

float AudioManager::EmitterVolume(const SoundEmitter& emitter) const
{
    // Clamped after each factor, so a factor above 1 cannot undo an earlier clamp.
    float volume = Clamp01(emitter.volume);
    // Only the first listener counts; without one, distance plays no part.
    if (!mListeners.empty())
    {
        const SoundListener& listener = *mListeners.front();
        const float distance = (PositionOf(emitter) - PositionOf(listener)).Length();
        volume = Clamp01(emitter.volume * DistanceFactor(distance, listener));
    }
    volume = Clamp01(volume * (emitter.sfx ? mSfxVolume : mMusicVolume));
    return Clamp01(volume * mMasterVolume);
}

void AudioManager::ReclaimFinished(std::list<ChannelSlot*>& busy, std::list<ChannelSlot*>& free)
{
    for (auto it = busy.begin(); it != busy.end();)
    {
        // Taken before the splice, which moves this node into free, where the iterator would walk
        // on.
        auto next = std::next(it);
        if (!(*it)->IsPlaying())
        {
            Release(**it);
            free.splice(free.end(), busy, it);
        }
        it = next;
    }
}

void AudioManager::Update()
{
    if (mSystem == nullptr)
        return;
    mSystem->Update();
    // Clones are not in mEmitters, so this pass leaves their volume as it was last set.
    for (SoundEmitter* emitter : mEmitters)
    {
        ChannelSlot* slot = emitter->GetSlot();
        if (slot != nullptr && slot->HasChannel())
            slot->SetVolume(EmitterVolume(*emitter));
    }
    ReclaimFinished(mBusyMusicSlots, mFreeMusicSlots);
    ReclaimFinished(mBusySfxSlots, mFreeSfxSlots);
}

void AudioManager::StopAll()
{
    if (mSystem == nullptr)
        return;
    // Works from the busy lists, not the emitters, so sounds whose emitter is gone are stopped
    // too.
    for (auto* pool : {&mBusyMusicSlots, &mBusySfxSlots})
    {
        std::list<ChannelSlot*>& busy = *pool;
        std::list<ChannelSlot*>& free = pool == &mBusyMusicSlots ? mFreeMusicSlots : mFreeSfxSlots;
        while (!busy.empty())
        {
            ChannelSlot* slot = busy.back();
            mSystem->Stop(slot->mChannel);
            Release(*slot);
            free.splice(free.end(), busy, std::prev(busy.end()));
        }
    }
    mSystem->Update();
}

void AudioManager::StartEmitters()
{
    for (SoundEmitter* emitter : mEmitters)
    {
        // A slot taken back since still counts as held (it is how paused music restarts), but only a slot
        // the emitter still owns is touched.
        if (!emitter->HoldsSlot())
            continue;
        ChannelSlot* slot = emitter->GetSlot();
        if (slot != nullptr && slot->HasChannel())
        {
            slot->SetVolume(emitter->volume);
            slot->SetLooping(emitter->isLooping);
            slot->SetPaused(emitter->isPaused);
        }
        if (!emitter->play || emitter->sfx)
            continue;
        // The old slot is not stopped: it is no longer this emitter's.
        ChannelSlot* played = Play(emitter->mSound, false, emitter->isPaused);
        if (played != nullptr && emitter->isLooping)
            played->SetLooping(true);
        // Also runs with null when no slot is free: the emitter then lets go of its old one.
        emitter->TakeSlot(played);
        if (played != nullptr)
            played->SetVolume(emitter->volume * mMusicVolume * mMasterVolume);
    }
}

void AudioManager::Resume()
{
    StartEmitters();
    if (mSystem == nullptr)
        return;
    for (SoundEmitter* emitter : mEmitters)
        if (ChannelSlot* slot = emitter->GetSlot())
            slot->SetVolume(emitter->volume * mMusicVolume * mMasterVolume);
    mSystem->Update();
}

void AudioManager::ReleaseSystem()
{
    if (mSystem == nullptr)
        return;
    mSystem->Release();
    // The slots hold raw pointers to the system, so they go before it is deleted.
    ReleaseChannels();
    mSystem.reset();
}

void AudioManager::ReleaseChannels()
{
    if (mSlots == nullptr)
        return;
    // Emitters may outlive the pool: none may keep a pointer into it.
    SoundEmitter::DropSlots();
    mFreeMusicSlots.clear();
    mBusyMusicSlots.clear();
    mFreeSfxSlots.clear();
    mBusySfxSlots.clear();
    mSlots.reset();
}
