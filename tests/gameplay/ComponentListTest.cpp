/*
 * Compares the type names that the game's component list registers in a new factory with a fixed
 * table of 67 names. The check runs one way: a registered name that is not in the table fails,
 * while a table name that nobody registers does not.
 */
#include "ComponentList.h"

#include "Factory.h"
#include "Singleton.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The fixed registration order of the game's component types.
const std::vector<std::string> kAllTypes = {
    "CameraComp",
    "BoxCollider",
    "RigidBody",
    "Sprite",
    "Shadow",
    "ShadowEmitter",
    "GetOutlined",
    "PlayerMovement",
    "SpineAnimation",
    "GaltzagorriSpawner",
    "BackgroundCamSync",
    "SoundEmitter",
    "SoundListener",
    "Actor",
    "AnimationChange",
    "ParticleSystem",
    "EnemyLogic",
    "PlayerInfo",
    "Grid::FloorGrid",
    "Health",
    "DeathParticles",
    "ExplosionLogic",
    "GaltzagorriLogic",
    "PlayerAnimationChange",
    "HealthBar",
    "CompanionBar",
    "TackleLogic",
    "TitleScreenLogic",
    "TextComp",
    "FaceSprite",
    "InteractionComponent",
    "DestroyableObject",
    "CameraJoint",
    "TriggerLogic",
    "DestroyObjectTime",
    "TornadoLogic",
    "ClosedAreas",
    "Teleport",
    "Paralax",
    "ProjectileLogic",
    "MenuBoxLogic",
    "MenuCursorLogic",
    "Checkpoint",
    "DetectWater",
    "SuperHit",
    "DoorComponent",
    "ThunderLogic",
    "LightningLogic",
    "DissapearOvertime",
    "BackgroundMusicLogic",
    "ChangeBackMusicLogic",
    "BreakableComp",
    "Cheats",
    "AudioBarLogic",
    "HitEffects",
    "SFXMusicLogic",
    "SFXPlayerLogic",
    "WaveManager",
    "SorginaLogic",
    "ABSorginaLogic",
    "AkerbeltzLogic",
    "DustRockLogic",
    "StalactiteLogic",
    "ThunderNoLightLogic",
    "AltarComp",
    "SpriteMenuLogic",
    "TransitionLevel",
};
} // namespace

// Types join the list as they land; whatever is registered must be one of the game's names.
TEST(ComponentList, RegistersOnlyTheGamesTypeNames)
{
    // Guards the table itself: a line added or lost by mistake stops the test before anything is
    // compared.
    ASSERT_EQ(kAllTypes.size(), 67u);
    // Starts from an empty factory, so that types registered by an earlier test don't count. The
    // list has to be installed before RegisterAllComponents, which runs it; clearing the
    // registration afterwards keeps it from reaching later tests.
    DestroySingleton<Factory>();
    Factory& factory = **Factory::GetInstance();
    InstallComponentList();
    factory.RegisterAllComponents();
    Factory::SetComponentRegistration(nullptr);

    std::vector<std::string> unknown;
    for (const auto& entry : factory.Creators())
        if (std::find(kAllTypes.begin(), kAllTypes.end(), entry.first) == kAllTypes.end())
            unknown.push_back(entry.first);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(unknown.empty()) << "not a game component type: " << unknown.front();
    EXPECT_LE(factory.Creators().size(), kAllTypes.size());
    // Leaves no filled factory behind for the next test.
    DestroySingleton<Factory>();
}
