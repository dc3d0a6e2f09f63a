#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

class SoundEmitter;

// The hero's own cries: each is a sound object spawned where he stands. After his death cry no further cry
// sounds. Nothing is saved.
class SFXPlayerLogic : public THeaderOnly<SFXPlayerLogic, ILogic>
{
public:
    void Initialize() override;
    void Update() override {}

    // Spawns the archetype at the hero and plays its sound; "SFXEmitterPlayerDie" silences every later
    // cry. An archetype without a SoundEmitter plays nothing and leaves nothing behind.
    void PlaySFX(const std::string& archetype);

    // The SoundEmitter of the last sound spawned, while that object lives.
    SoundEmitter* LastEmitter() const;

    ObjectHandle mLastEmitterObject;
    bool mbDieLatched = false;
};
