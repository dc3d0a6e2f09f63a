#pragma once

// What the hero's states find on the hero when they enter: his own components, each checked.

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

// The owner of the state's Actor and its components; a missing one is reported through the assertion.
PlayerLinks FindPlayerLinks(const State& state);
