/*
 * Drives a short-lived sound object: it plays its emitter's sound, can stay with a moving object
 * or at a fixed point, and removes itself when its time is up. Initialize starts the sound and
 * resets the clock, and Update does the following and the removal. Objects named
 * "SFXEmitterBreakable" stay silent at first, since PlayBreakSound picks their recording from the
 * broken object's texture.
 */
#include "logiccomponents/SFXMusicLogic.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "audio/SoundEmitter.h"

#include <cstdlib>

namespace
{
const char* const kHurtCries[] = {
    "..//Resources//Sound//Characters/ErrementariHurt01.wav",
    "..//Resources//Sound//Characters/ErrementariHurt02.wav",
    "..//Resources//Sound//Characters/ErrementariHurt03.wav",
};

// The placement at a new position: re-filed when the cell changes, then assigned.
void MoveTo(GameObject& object, const Vec2& position)
{
    object.UpdateCell(object.mPosition, position);
    object.mPosition = position;
}
} // namespace

void SFXMusicLogic::PlayOwnSound()
{
    if (SoundEmitter* emitter = mOwner != nullptr ? mOwner->GetComponent<SoundEmitter>() : nullptr)
        emitter->Play(false);
}

void SFXMusicLogic::Initialize()
{
    if (mOwner != nullptr && mOwner->mName != "SFXEmitterBreakable")
    {
        if (mOwner->mName == "SFXEmitterPlayeHurt")
        {
            // 0 keeps the archetype's own recording.
            const int draw = std::rand() % 4;
            if (draw > 0)
                if (SoundEmitter* emitter = mOwner->GetComponent<SoundEmitter>())
                    emitter->SetSound(kHurtCries[draw - 1]);
        }
        PlayOwnSound();
    }
    // Clears an earlier PlaceAt, so a fixed place has to be set after Initialize.
    mbFixed = false;
    mTime = 0.0f;
    mLifeTime = kLifeTime;
}

void SFXMusicLogic::Follow(GameObject* target)
{
    // A null target ends the following and leaves the sound where it is.
    mFollow = target != nullptr ? target->GetHandle() : ObjectHandle();
    if (target != nullptr && mOwner != nullptr)
        MoveTo(*mOwner, target->mPosition);
}

void SFXMusicLogic::PlaceAt(const Vec2& position)
{
    // Takes precedence over a followed object in Update.
    mbFixed = true;
    if (mOwner != nullptr)
        MoveTo(*mOwner, position);
}

void SFXMusicLogic::Update()
{
    if (!mFollow.IsNull() && !mbFixed && mOwner != nullptr)
    {
        // A followed object on its way out is let go: the sound stays where it last was.
        if (const GameObject* followed = mFollow.Get())
            mOwner->mPosition = followed->mPosition;
        else
            mFollow = ObjectHandle();
    }
    mTime += FrameTime();
    // Goes by the clock alone, whether or not the sound has finished.
    if (mTime > mLifeTime)
        RemoveObject(mOwner);
}

void SFXMusicLogic::PlayBreakSound(const std::string& texturePath)
{
    SoundEmitter* emitter = mOwner != nullptr ? mOwner->GetComponent<SoundEmitter>() : nullptr;
    if (emitter == nullptr)
        return;
    // Paths are compared as exact text. Any texture not matched here plays the emitter's current
    // sound at its current volume.
    if (texturePath == "..//Resources//Textures//72 pixel/Breakables_Broken_Box_E.png" ||
        texturePath == "..//Resources//Textures//72 pixel/Breakables_Broken_Box_W.png")
    {
        emitter->SetSound("..//Resources//Sound//Environment/WoodBreak.mp3");
        emitter->volume = 0.5f;
    }
    else if (texturePath == "Tree")
        emitter->SetSound("..//Resources//Sound//Environment/HitSoft.wav");
    emitter->Play(false);
}
