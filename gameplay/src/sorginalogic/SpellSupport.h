#pragma once

#include "logiccomponents/StateHelpers.h"
#include "math/Vec2.h"
#include "playerlogic/PlayerCombat.h"
#include "statemachine/State.h"

#include <string>

class AnimationChange;
class GameObject;
class SpineAnimation;

// What the witches' and the boss's states share beyond StateHelpers.h (owner, switch by name, animation
// length) and PlayerCombat.h (placing, spawning): an exact animation with its length, one-shot sounds and
// points around the hero.

// Plays the animation by its exact name and returns the end time of the track-0 entry (0 without one).
float PlayExact(AnimationChange* animation, SpineAnimation* skeleton, const char* name);
// A one-shot sound that follows target, and one that stays at position.
void SoundFollowing(const char* cue, GameObject* target);
void SoundAt(const char* cue, const Vec2& position);
// The unit vector of v, or (0, 0) for a zero vector.
Vec2 UnitOrZero(const Vec2& v);
// A point at distance radius from centre, the angle in radians.
Vec2 PointAround(const Vec2& centre, int radius, int angle);
// rand() % range with a range of 0 drawing 0 and a negative one taken by its magnitude.
int DrawBelow(int range);

// The copy of a state with every member: a state class derives from this to clone itself whole.
template <typename T, typename Base = State> class TCopiedState : public Base
{
public:
    using Base::Base;
    TypeNode* RegisterType() override { return RegisterStateType<T>(); }
    State* Clone() override { return new T(static_cast<const T&>(*this)); }
};
