#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <string>

class GameObject;

// The logic of a one-shot sound object (an "SFXEmitter..." archetype with a SoundEmitter): it plays its
// sound as it is created, may follow another object, and removes itself after its life time. Nothing is
// saved.
class SFXMusicLogic : public THeaderOnly<SFXMusicLogic, ILogic>
{
public:
    static constexpr float kLifeTime = 10.0f;

    // Plays the sound by the object's name: a hurt cry draws one of four recordings, a break sound waits
    // for PlayBreakSound, every other cue plays at once.
    void Initialize() override;
    // Follows the followed object while it exists, then stays where it was; removes the object once its
    // life time is over.
    void Update() override;

    // Follows target from now on (null stops following); the object moves onto it at once.
    void Follow(GameObject* target);
    // Stays at position, whatever it followed.
    void PlaceAt(const Vec2& position);
    // The sound of a breaking object, chosen by its broken texture, then played.
    void PlayBreakSound(const std::string& texturePath);

    float mTime = 0.0f;
    float mLifeTime = kLifeTime;
    // The object whose position the sound follows; once it is gone the sound stays where it was.
    ObjectHandle mFollow;
    bool mbFixed = false;

private:
    void PlayOwnSound();
};
