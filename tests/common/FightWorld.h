#pragma once

// The game world of the fight tests: GameWorld with the Galtzagorri, its alarm, the projectiles and the
// music as the game ships them (their archetypes are copied from Resources/Archetypes), a small test
// skeleton with the Galtzagorri's animation names (tests/fixtures/skeletons/Galtz, every animation in
// every direction suffix: "Galtz_Iddle" and "Galtz_Die" 1 s, "Galtz_Run", "Galtz_Attack", "Galtz_Hurt"
// 0.5 s), every music track registered, and the one-shot sounds each with a sound of its own name
// ("..//Resources//Sound//SFX/<cue>.wav", e.g. SFX/SFXEmitterGaltzaDam.wav), so Played() tells them apart;
// the HUD objects the hero looks up are loaded.
//
//   TEST_F(SomeFight, Chases)
//   {
//       Load(HeroRecord());
//       GameObject* imp = Load(GaltzagorriRecord("imp", {500, 0}));
//       Frames(10);
//   }

#include "common/GameWorld.h"

#include <string>
#include <vector>

class Actor;
class State;

class FightWorld : public GameWorld
{
protected:
    static constexpr const char* kGaltzSkeleton = "..//Resources//Spine/Galtz/Galtz.anim";

    void SetUp() override;

    // The shipped "Galtzagorri" archetype on the test skeleton, as a level record named name.
    static nlohmann::json GaltzagorriRecord(const std::string& name, Vec2 at);
    // The hero of GameWorld with his music (BackgroundMusicLogic) added.
    static nlohmann::json HeroWithMusic(Vec2 at = {});
    // The path a one-shot cue plays in these tests.
    static std::string CueSound(const std::string& cue);
    // Copies a shipped archetype into the test's Resources.
    void UseShippedArchetype(const std::string& name) const;

    // The sound paths played since the last call, in order.
    std::vector<std::string> Played();
    // The class name of the state the object's first machine runs, "" without one.
    static std::string CurrentState(const GameObject* object);
    // Runs frames until the first machine's current state is another than now (at most limit frames) and
    // returns how many ran.
    int FramesUntilStateChanges(const GameObject* object, int limit);
    // Live objects of that name in the level.
    std::size_t CountNamed(const std::string& name) const;

    std::size_t mSeenCalls = 0;
};
