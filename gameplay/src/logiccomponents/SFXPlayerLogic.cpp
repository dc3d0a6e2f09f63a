/*
 * Turns each cry into a spawned sound object that is moved to the owner and played. Only a handle
 * to the newest one is kept.
 */
#include "logiccomponents/SFXPlayerLogic.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "audio/SoundEmitter.h"

void SFXPlayerLogic::Initialize()
{
    mLastEmitterObject = ObjectHandle();
    mbDieLatched = false;
}

SoundEmitter* SFXPlayerLogic::LastEmitter() const
{
    return mLastEmitterObject.Get<SoundEmitter>();
}

void SFXPlayerLogic::PlaySFX(const std::string& archetype)
{
    if (mbDieLatched)
        return;
    // Set after the test above, so the death cry itself still gets through; it stays set even if
    // the spawn below fails.
    if (archetype == "SFXEmitterPlayerDie")
        mbDieLatched = true;
    GameObject* object = CreateFromArchetype(archetype);
    if (object == nullptr)
        return;
    SoundEmitter* emitter = object->GetComponent<SoundEmitter>();
    if (emitter == nullptr)
    {
        // Nothing would ever remove an object that cannot sound.
        RemoveObject(object);
        return;
    }
    if (mOwner != nullptr)
    {
        // Takes the old and the new position, so it must run before mPosition is overwritten.
        object->UpdateCell(object->mPosition, mOwner->mPosition);
        object->mPosition = mOwner->mPosition;
    }
    mLastEmitterObject = object->GetHandle();
    emitter->Play(false);
}
