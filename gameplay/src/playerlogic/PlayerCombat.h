#pragma once

// What the hero's attack and harm states share: the clip on the hero's skeleton, spawning at a point and
// the one-shot sounds that follow him.

#include "math/Vec2.h"

class AnimationChange;
class GameObject;
class SpineAnimation;
namespace skel
{
struct TrackEntry;
}

// The skeleton behind the AnimationChange, or null.
SpineAnimation* SkeletonOf(const AnimationChange* animation);
// The entry on track 0 of that skeleton, or null.
skel::TrackEntry* CurrentTrack(const AnimationChange* animation);
// The duration of the clip on track 0 (0 without one).
float CurrentClipLength(const AnimationChange* animation);
// Multiplies the skeleton's relative speed; nothing without a skeleton.
void ScaleSkeletonSpeed(const AnimationChange* animation, float factor);
// Re-files the object in the cell of position, then places it there.
void PlaceObject(GameObject& object, const Vec2& position);
// Creates the archetype and places it at position.
GameObject* SpawnAt(const char* archetype, const Vec2& position);
// Creates a one-shot sound archetype that follows target.
GameObject* SpawnSoundFollowing(const char* archetype, GameObject* target);
