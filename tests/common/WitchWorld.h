#pragma once

// The game world of the witch and boss tests: the generated skeleton tests/fixtures/skeletons/Witch
// ("Idle", "Attack", "Fury", "Hurt", each 1 s), the archetypes the witches, the boss and the altar spawn
// (shield, pentagram, both thunders, the bolt, the four projectiles, a bare Galtzagorri, the stalactite,
// the boss and its witches, the sound cues) and the HUD's "lightscreen".

#include "GameObject.h"
#include "common/GameWorld.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <functional>
#include <string>
#include <vector>

class WitchWorld : public GameWorld
{
protected:
    static constexpr const char* kWitchSkeleton = "..//Resources//Spine/Witch/Witch.anim";
    static constexpr const char* kCue = "..//Resources//Sound//cue.wav";

    void SetUp() override;

    // A state record: {"_type": name} with the given settings.
    static nlohmann::json StateRecord(const std::string& name,
                                      nlohmann::json settings = nlohmann::json::object());
    static nlohmann::json WitchMachine(const std::vector<nlohmann::json>& states, const std::string& initial);
    // The components every witch carries, with her logic and machine.
    static nlohmann::json WitchComponents(const nlohmann::json& logic, const nlohmann::json& machine);
    GameObject* LoadWitch(const std::string& name, Vec2 at, int id, const std::vector<nlohmann::json>& states,
                          const std::string& initial);
    GameObject* LoadArena(const std::string& name, Vec2 at);
    GameObject* LoadHero(Vec2 at = {});
    // An enemy with an EnemyLogic and nothing else.
    GameObject* LoadEnemy(const std::string& name, Vec2 at);

    static std::string StateOf(GameObject* object);
    static std::string NextOf(GameObject* object);
    // Frames until done holds, at most limit; the count, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit);
    // Live objects of that name in every space.
    int Count(const std::string& name) const;
    std::vector<GameObject*> All(const std::string& name) const;

    GameObject* mHero = nullptr;
};
