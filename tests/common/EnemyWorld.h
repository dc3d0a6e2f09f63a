#pragma once

// The game world of the enemy tests: GameWorld with the generated skeleton tests/fixtures/skeletons/Enemies
// (`tools/make_skeletons.py --name Enemies`: the Gentila's, the Basajaun's and the stalactite's animation
// names, and every Lamia animation plain and with each direction suffix, each 1 s long), and the records
// an enemy is built from.

#include "common/GameWorld.h"

#include <string>
#include <vector>

class State;

class EnemyWorld : public GameWorld
{
protected:
    static constexpr const char* kEnemySkeleton = "..//Resources//Spine/Enemies/Enemies.anim";

    void SetUp() override;

    // A skeleton of the Enemies file starting on animation; rotate off keeps its mirroring as set.
    static nlohmann::json EnemySkeleton(const std::string& animation, bool rotate = true);
    static nlohmann::json Box(Vec2 size, bool ghost);
    // A body without gravity: 0 dynamic, 1 static, 2 kinematic.
    static nlohmann::json Body(int state, float inverseMass);
    // An archetype that is only a sprite.
    void WriteSpriteArchetype(const std::string& name, Vec2 scale = {1, 1}) const;
    // The current state of the object's first machine, or null.
    static State* CurrentState(GameObject* object);
    static std::string StateOf(GameObject* object);
    // Moves an object as gameplay does: its cell, then its position.
    static void Place(GameObject* object, Vec2 at);
    // Objects of that name in the level.
    int Count(const char* name) const;
    std::vector<GameObject*> All(const char* name) const;
};
