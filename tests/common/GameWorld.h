#pragma once

// The game world of the gameplay tests: the level "LevelWithSpaces" with its spaces "Background",
// "MainArea" and "HUD", a camera in each, the game's own component and state lists and frame hooks, the
// recording sound system, the generated test skeleton tests/fixtures/skeletons/Hero (written by
// `tools/make_skeletons.py --name Hero`, animations "ZodorIddle", "ZodorRun" and their "_Water" forms in
// every direction suffix, "Idle" in every suffix, "Lamia_Burbujis" and "Spark", each 1 s long) and a clock
// on which every frame lasts exactly 1/60 s. Frames run through the engine's own frame (Engine::RunFrame);
// input goes in as SDL events through the real InputHandler. Reports of missing neighbours (GAME_CHECK) and
// failed assertions are recorded (Asserts()), and assertions answered with Ignore.
//
//   TEST_F(SomeTest, Walks)
//   {
//       GameObject* hero = Load(HeroRecord());
//       StartLevel();
//       PushKey(SDLK_RIGHT, true);
//       Frames(10);
//   }

#include "common/EngineFixture.h"
#include "common/FakeTextureDevice.h"
#include "common/ScratchDir.h"
#include "math/Vec2.h"
#include "platform/os/Clock.h"
#include "resourcemanager/Sound.h"

#include <SDL_keycode.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class GameObject;
class RecordingSoundSystem;
class SpaceList;

// Every sleep of the frame limiter ends the frame: a frame is one tick of a 60 Hz counter.
class FrameClock : public Clock
{
public:
    std::uint64_t Counter() override { return mTicks; }
    std::uint64_t Frequency() override { return 60; }
    void SleepMs(std::uint32_t) override { ++mTicks; }

    std::uint64_t mTicks = 600;
};

class GameWorld : public EngineFixture
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kSkeleton = "..//Resources//Spine/Hero/Hero.anim";

    void SetUp() override;
    void TearDown() override;

    // Adds each object to the space its record names ("mSceneSpace"), then initialises them all, as loading
    // a cell does.
    std::vector<GameObject*> Load(const std::vector<nlohmann::json>& records);
    GameObject* Load(const nlohmann::json& record);
    // The camera director starts on the level, as at the start of a level.
    void StartLevel();
    // Runs n whole frames.
    void Frames(int n);
    GameObject* Find(const char* name) const;
    // Writes Resources/Archetypes/<name>.json.
    void WriteArchetype(const std::string& name, const nlohmann::json& record) const;
    // Registers a sound of that path with the audio manager.
    Sound* AddSound(const std::string& path);

    static void PushKey(SDL_Keycode key, bool down);
    static void PushButton(int button, bool down);
    // A raw left-stick reading (-32768..32767) of SDL_CONTROLLER_AXIS_LEFTX or LEFTY.
    static void PushAxis(int axis, int value);

    // Records of objects and components.
    static nlohmann::json Object(const std::string& name, const std::string& space, Vec2 position,
                                 nlohmann::json components, int tag = 4);
    static nlohmann::json Skeleton(const std::string& animation = "ZodorIddle_S");
    static nlohmann::json SpriteRecord(bool visible = true, const std::string& texture = "");
    static nlohmann::json TextRecord(const std::string& text = "");
    // A particle system named name, followed in its chain by the further names.
    static nlohmann::json Particles(const std::vector<std::string>& names);
    static nlohmann::json Machine(const std::vector<std::string>& states, const std::string& initial);
    // "player": skeleton, Actor (idle and run), Health, PlayerInfo, PlayerMovement, AnimationChange,
    // BoxCollider, SFXPlayerLogic; tag Player.
    static nlohmann::json HeroRecord(Vec2 at = {}, const std::vector<std::string>& states = {
                                                       "PlayerIdleState", "PlayerRunState"});
    // The HUD objects the hero and the director look up: "CombatType", "FondoController", "fader",
    // "fadertop", "faderbot".
    static std::vector<nlohmann::json> HudRecords();

    const std::vector<std::string>& Asserts() const;
    void ClearAsserts();

    ScratchDir mRoot;
    std::unique_ptr<ScopedWorkingDir> mCwd;
    FakeTextureDevice mDevice;
    FrameClock mClock;
    SpaceList* mList = nullptr;
    RecordingSoundSystem* mSounds = nullptr;
    std::vector<std::unique_ptr<Sound>> mSoundRecords;
};
