#pragma once

// What the hero's states use of the hero: his own components, found afresh on every use so that no state
// keeps a pointer beyond the frame.

class AnimationChange;
class GameObject;
class Health;
class PlayerInfo;
class PlayerMovement;
class State;

struct PlayerLinks
{
    GameObject* mOwner = nullptr;
    PlayerInfo* mPlayerInfo = nullptr;
    PlayerMovement* mDirection = nullptr;
    Health* mHealth = nullptr;
    AnimationChange* mAnimation = nullptr;
};

// The owner of the state's Actor and its components; each null when missing.
PlayerLinks LinksOf(const State& state);
// The same, reporting through the assertion each that is missing (on entry).
PlayerLinks CheckedLinksOf(const State& state);
