/*
 * Plays the world's music on two emitters, of which mCurrentEmitter names the one being heard or
 * faded in. SetMusic sorts a path into calm, fight or death, flips the current emitter and sets
 * the two fade values; Update then moves those values a step per frame and writes them out as
 * volumes. A fight leaves the calm track in the other emitter, so the timed return in Update only
 * has to flip back. Initialize has to run first, since without its emitters the volume and
 * playback helpers do nothing.
 */
#include "BackgroundMusicLogic.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "audio/SoundEmitter.h"
#include "level/space/Space.h"
#include "resourcemanager/Sound.h"

#include <algorithm>

namespace
{
// The whole text is compared, so a path to the same file spelled with single slashes does not
// count as calm.
bool IsCalm(const std::string& path)
{
    return path == BackgroundMusicLogic::kVillage || path == BackgroundMusicLogic::kIntro ||
           path == BackgroundMusicLogic::kGaltzagorriCalm || path == BackgroundMusicLogic::kLamiaCalm ||
           path == BackgroundMusicLogic::kFinalZoneCalm;
}

bool EditorMode()
{
    return (*GameClass::GetInstance())->mbEditorMode;
}

// A new loop of the emitter's sound. What it played before stops first: a second Play would leave the
// old channel looping on where nothing can reach it.
void PlayLooping(SoundEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    emitter->Stop();
    emitter->Play(true);
}

void SetVolume(SoundEmitter* emitter, float volume)
{
    if (emitter != nullptr)
        emitter->volume = volume;
}

void StopEmitter(SoundEmitter* emitter)
{
    if (emitter != nullptr)
        emitter->Stop();
}

void SetSound(SoundEmitter* emitter, const std::string& path)
{
    if (emitter != nullptr)
        emitter->SetSound(path);
}
} // namespace

BackgroundMusicLogic::BackgroundMusicLogic(const BackgroundMusicLogic& other)
    : THeaderOnly<BackgroundMusicLogic, ILogic>(other), mTimer(other.mTimer), mPlayer(other.mPlayer),
      mFadeIn(other.mFadeIn), mFadeOut(other.mFadeOut), mReturnDelay(other.mReturnDelay),
      mbCrossfading(other.mbCrossfading), mbFadeOutAll(other.mbFadeOutAll),
      mbGaltzagorriFight(other.mbGaltzagorriFight), mbLamiaFight(other.mbLamiaFight),
      mCurrentEmitter(other.mCurrentEmitter)
{
}

SoundEmitter* BackgroundMusicLogic::GetEmitter(int index) const
{
    // Only the lowest bit picks the slot, which keeps an index of 2 or -1 inside the array.
    return mEmitters[index & 1].Get<SoundEmitter>();
}

void BackgroundMusicLogic::Initialize()
{
    GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle{};
    // In the editor no pair is created, so GetEmitter gives null there and requests change the
    // fade state without a sound.
    if (!EditorMode())
        for (int i = 0; i < 2; ++i)
        {
            // A second Initialize keeps the pair it has.
            if (mEmitters[i].Get() != nullptr)
                continue;
            GameObject* object = CreateFromArchetype("Emitter");
            SoundEmitter* emitter = object != nullptr ? object->GetComponent<SoundEmitter>() : nullptr;
            mEmitters[i] = emitter != nullptr ? object->GetHandle() : ObjectHandle{};
            if (emitter == nullptr)
            {
                RemoveObject(object);
                continue;
            }
            // The slot taken at its creation would sit idle: music takes one when it plays.
            emitter->Stop();
        }
    SetVolume(GetEmitter(1), 0.0f);
    // These values match emitter 0 as the current one at full volume. A first calm request
    // therefore counts as fully faded and loads its track into emitter 1.
    mFadeIn = 1.0f;
    mFadeOut = 0.0f;
    mTimer = 0.0f;
    mReturnDelay = kReturnDelay;
    mbCrossfading = false;
    mbFadeOutAll = false;
    mCurrentEmitter = 0;
}

void BackgroundMusicLogic::Shutdown()
{
    ILogic::Shutdown();
    if (EditorMode())
        return;
    // Both go: the pair belongs to this component alone.
    for (ObjectHandle& handle : mEmitters)
    {
        if (GameObject* object = handle.Get())
        {
            if (auto* emitter = object->GetComponent<SoundEmitter>())
                emitter->Stop();
            RemoveObject(object);
        }
        handle = ObjectHandle{};
    }
}

void BackgroundMusicLogic::ApplyFadeVolumes()
{
    SetVolume(GetEmitter(mCurrentEmitter), mFadeIn);
    SetVolume(GetEmitter(1 - mCurrentEmitter), mFadeOut);
}

void BackgroundMusicLogic::SwapFades()
{
    // The caller has already flipped mCurrentEmitter, so swapping the values lets each emitter
    // keep its volume. Halfway through a fade, 0.4 in and 0.6 out become 0.6 in and 0.4 out, and
    // the direction turns without a jump. A finished fade has overshot 1, for example 1.008, hence
    // the upper limit.
    const float in = mFadeIn;
    mFadeIn = std::max(mFadeOut, 0.0f);
    mFadeOut = std::min(in, 1.0f);
    ApplyFadeVolumes();
}

void BackgroundMusicLogic::Update()
{
    // Heard where the owner is; the emitters are not re-filed in their cells.
    if (mOwner != nullptr)
        for (const ObjectHandle& handle : mEmitters)
            if (GameObject* object = handle.Get())
                object->mPosition = mOwner->mPosition;

    if (mbCrossfading)
    {
        // From 0, steps of 0.008 need about 125 frames to pass 1, roughly two seconds at 60 frames
        // per second. The emitter that faded out is stopped only then, when its volume has reached
        // 0.
        mFadeIn += kFadeStep;
        mFadeOut = std::max(mFadeOut - kFadeStep, 0.0f);
        ApplyFadeVolumes();
        if (mFadeIn > 1.0f)
        {
            mbCrossfading = false;
            StopEmitter(GetEmitter(1 - mCurrentEmitter));
        }
    }

    if (mbFadeOutAll)
    {
        // This comes after the cross-fade, so its volumes win over the ones just applied. Both
        // emitters go silent but are not stopped.
        mFadeOut = std::max(mFadeOut - kFadeStep, 0.0f);
        SetVolume(GetEmitter(0), mFadeOut);
        SetVolume(GetEmitter(1), mFadeOut);
    }

    if (mbGaltzagorriFight || mbLamiaFight)
    {
        // The timer runs during the whole fight, so the return comes only if something outside
        // keeps setting it back until the fighting ends.
        mTimer += FrameTime();
        if (mTimer > mReturnDelay)
        {
            // The other emitter holds the calm track queued during the fight, or the one from before it.
            mCurrentEmitter = 1 - mCurrentEmitter;
            SoundEmitter* current = GetEmitter(mCurrentEmitter);
            SetVolume(current, 0.0f);
            PlayLooping(current);
            mbCrossfading = true;
            mTimer = 0.0f;
            mbGaltzagorriFight = false;
            mbLamiaFight = false;
        }
    }
}

void BackgroundMusicLogic::SetMusic(const std::string& path)
{
    if (IsCalm(path))
    {
        if (mbGaltzagorriFight || mbLamiaFight)
        {
            // The track is only stored in the silent emitter; the fight music plays on until
            // Update flips to that emitter.
            SetSound(GetEmitter(1 - mCurrentEmitter), path);
            return;
        }
        // A request during a cross-fade reverses it: the emitter fading out fades back in with its own
        // track, and the requested one is not loaded.
        const bool faded = mFadeIn >= 1.0f;
        mCurrentEmitter = 1 - mCurrentEmitter;
        mbCrossfading = true;
        if (faded)
        {
            SoundEmitter* current = GetEmitter(mCurrentEmitter);
            SetSound(current, path);
            PlayLooping(current);
        }
        SwapFades();
        return;
    }

    if (path == kGaltzagorriFight || path == kLamiaFight || path == kFinalBoss)
    {
        // The final boss track sets neither flag, so no timed return follows it.
        mbGaltzagorriFight = path == kGaltzagorriFight;
        mbLamiaFight = path == kLamiaFight;
        mbCrossfading = false;
        StopEmitter(GetEmitter(mCurrentEmitter));
        StopEmitter(GetEmitter(1 - mCurrentEmitter));
        // The fight track goes into the emitter that was not current, which leaves the calm track
        // loaded in the other one for the return.
        mCurrentEmitter = 1 - mCurrentEmitter;
        SoundEmitter* current = GetEmitter(mCurrentEmitter);
        SetSound(current, path);
        PlayLooping(current);
        SetVolume(current, 1.0f);
        SetVolume(GetEmitter(1 - mCurrentEmitter), 0.0f);
        // Ready for the cross-fade of the return.
        mFadeIn = 0.0f;
        mFadeOut = 1.0f;
        return;
    }

    if (path == kDeath)
    {
        mbCrossfading = true;
        // After a finished calm fade the death track starts at 0 and fades in. During a fight the
        // values stand at 0 and 1, so the swap starts it at full volume and the next Update stops
        // the fight track.
        mCurrentEmitter = 1 - mCurrentEmitter;
        SoundEmitter* current = GetEmitter(mCurrentEmitter);
        SetSound(current, path);
        PlayLooping(current);
        SwapFades();
    }
}

const std::string& BackgroundMusicLogic::GetCurrentMusicName() const
{
    // The method returns a reference, so the fallback text has to outlive the call.
    static const std::string none = kNone;
    const SoundEmitter* current = GetEmitter(mCurrentEmitter);
    return current != nullptr && current->mSound != nullptr ? current->mSound->mPath : none;
}
