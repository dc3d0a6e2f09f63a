#pragma once

// Small services the enemy states of the world share: the owner of a state's Actor, the switch by name,
// and the length of the animation a skeleton plays now.

class GameObject;
class SpineAnimation;
class State;

// The object the state's Actor belongs to, or null.
GameObject* StateOwner(const State& state);
// Makes the named state the machine's next one when the machine holds it; the last call of an update wins.
void SwitchState(State& state, const char* name);
// The end time of the skeleton's track-0 entry, or 0 without a skeleton or an entry.
float TrackEnd(const SpineAnimation* skeleton);
