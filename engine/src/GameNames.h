#pragma once

// Names of the game that the engine itself must know: levels and spaces it treats specially, archetypes it
// creates, files it falls back on. Each stands here once; code names the constant.
namespace GameNames
{
// The world level: the camera director runs in it.
inline constexpr const char* kWorldLevel = "LevelWithSpaces";
// The loading-screen level, run for one frame between resource lists.
inline constexpr const char* kLoadingScreenLevel = "Halvern_Logo";
// The space whose cells stream in around its camera in the game.
inline constexpr const char* kMainArea = "MainArea";
// Objects of this name in a level are campfires.
inline constexpr const char* kFireObject = "Fire";

// Loose fern sprites become instances of these archetypes when saved.
inline constexpr const char* kFernTexture = "..//Resources//Textures//helecho 1.png";
inline constexpr const char* kFernArchetype = "Helecho";
inline constexpr const char* kDoubleFernTexture = "..//Resources//Textures//helecho doble.png";
inline constexpr const char* kDoubleFernArchetype = "HelechoD";

// Files components fall back on.
inline constexpr const char* kShadowTexture = "..//Resources//Textures//Shadow2.png";
inline constexpr const char* kParticleTexture = "..//Resources//Textures//Particle.png";
inline constexpr const char* kDialogueFont = "..//Resources//Font//Tarkel_dialogue-Regular.ttf";

// The game's component type a skeleton's listener reports to (registered by the game, found by its type).
inline constexpr const char* kAnimationChangeType = "AnimationChange";
} // namespace GameNames
