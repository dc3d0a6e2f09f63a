/*
 * Tells the Factory which component types the game has, and through the same call registers the
 * state classes. Nothing is registered when InstallComponentList runs: it only hands over a
 * function pointer, and the work happens when the Factory calls RegisterComponentTypes. The hook
 * therefore has to be installed before the Factory starts registering, which RegisterGame ensures
 * by doing it first.
 */
#include "ComponentList.h"

#include "BackgroundMusicLogic.h"
#include "CameraJoint.h"
#include "ChangeBackMusicLogic.h"
#include "Factory.h"
#include "Paralax.h"
#include "StateList.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "akerbeltzlogic/AltarComp.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "closedareas/ClosedAreas.h"
#include "companion/CompanionStates.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "galtxalogic/GaltzagorriSpawner.h"
#include "galtxalogic/WaveManager.h"
#include "graphics/CameraComp.h"
#include "graphics/FloorGrid.h"
#include "graphics/GetOutlined.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "graphics/text/TextComp.h"
#include "hudlogic/CompanionBar.h"
#include "hudlogic/FaceSprite.h"
#include "hudlogic/HealthBar.h"
#include "hudlogic/Teleport.h"
#include "logiccomponents/BackgroundCamSync.h"
#include "logiccomponents/BreakableComp.h"
#include "logiccomponents/Cheats.h"
#include "logiccomponents/Checkpoint.h"
#include "logiccomponents/DeathParticles.h"
#include "logiccomponents/DestroyObjectTime.h"
#include "logiccomponents/DestroyableObject.h"
#include "logiccomponents/DissapearOvertime.h"
#include "logiccomponents/DoorComponent.h"
#include "logiccomponents/DustRockLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/InteractionComponent.h"
#include "logiccomponents/ProjectileLogic.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/SFXPlayerLogic.h"
#include "logiccomponents/TransitionLevel.h"
#include "logiccomponents/TriggerLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "logiccomponents/detectswamp/DetectWater.h"
#include "menulogic/AudioBarLogic.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/SpriteMenuLogic.h"
#include "menulogic/TitleScreenLogic.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "playerlogic/HitBoxes.h"
#include "playerlogic/HitEffects.h"
#include "playerlogic/PlayerAnimationChange.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "sorginalogic/ABSorginaLogic.h"
#include "sorginalogic/LightningLogic.h"
#include "sorginalogic/SorginaLogic.h"
#include "sorginalogic/StalactiteLogic.h"
#include "sorginalogic/ThunderLogic.h"
#include "statemachine/Actor.h"

// The component types, in the fixed order in which they are registered (and so the order of the editor's
// component list). A type joins by turning its commented row into code in place, with its header included
// above; the order of the rows never changes.
void RegisterComponentTypes(Factory& factory)
{
    // The number after each row is its place in the list. A row inserted between others shifts all
    // that follow: a new type after Sprite would become 5, push Shadow to 6 and end the list at 68
    // instead of 67.
    factory.Register<CameraComp>();     // 1
    factory.Register<BoxCollider>();    // 2
    factory.Register<RigidBody>();      // 3
    factory.Register<Sprite>();         // 4
    factory.Register<Shadow>();         // 5
    factory.Register<ShadowEmitter>();  // 6
    factory.Register<GetOutlined>();    // 7
    // PlayerMovement is row 8 here, ahead of AnimationChange at 15, while EditorComponentNames
    // shows it after AnimationChange. The two orders are separate, so one can't be derived from
    // the other.
    factory.Register<PlayerMovement>(); // 8
    // The Akerbeltz attack states take this component from their owner to play "Attack", and
    // AkerbeltzNormalShot asserts that it is there.
    factory.Register<SpineAnimation>(); // 9
    factory.Register<GaltzagorriSpawner>(); // 10
    factory.Register<BackgroundCamSync>();     // 11
    factory.Register<SoundEmitter>();          // 12
    factory.Register<SoundListener>();         // 13
    factory.Register<Actor>();                 // 14
    factory.Register<AnimationChange>();       // 15
    factory.Register<ParticleSystem>();        // 16
    factory.Register<EnemyLogic>();            // 17
    factory.Register<PlayerInfo>();            // 18
    factory.Register<Grid::FloorGrid>();       // 19
    factory.Register<Health>();                // 20
    factory.Register<DeathParticles>();        // 21
    factory.Register<ExplosionLogic>();        // 22
    factory.Register<GaltzagorriLogic>();      // 23
    factory.Register<PlayerAnimationChange>(); // 24
    factory.Register<HealthBar>();             // 25
    factory.Register<CompanionBar>();          // 26
    factory.Register<TackleLogic>();           // 27
    factory.Register<TitleScreenLogic>();      // 28
    factory.Register<TextComp>();              // 29
    factory.Register<FaceSprite>();            // 30
    factory.Register<InteractionComponent>();  // 31
    factory.Register<DestroyableObject>();     // 32
    // CameraLogic stores joints as object handles and gets back to this component through JointOf,
    // so a joint is reached by way of the object that holds it.
    factory.Register<CameraJoint>();           // 33
    factory.Register<TriggerLogic>();          // 34
    factory.Register<DestroyObjectTime>();     // 35
    factory.Register<TornadoLogic>();          // 36
    factory.Register<ClosedAreas>();       // 37
    factory.Register<Teleport>();        // 38
    // Its Update is empty; the component serves as data, with its range and speed exposed through
    // its field table.
    factory.Register<Paralax>();         // 39
    // AkerbeltzAttack::Fire looks for this component on the object it spawns and calls Launch on
    // it. A projectile without it is still spawned, but not launched by Fire.
    factory.Register<ProjectileLogic>(); // 40
    factory.Register<MenuBoxLogic>();    // 41
    factory.Register<MenuCursorLogic>(); // 42
    factory.Register<Checkpoint>();      // 43
    factory.Register<DetectWater>();     // 44
    factory.Register<SuperHit>();        // 45
    factory.Register<DoorComponent>();   // 46
    factory.Register<ThunderLogic>();         // 47
    factory.Register<LightningLogic>();       // 48
    factory.Register<DissapearOvertime>();    // 49
    // Works as a pair with the next row: ChangeBackMusicLogic looks up this component on the
    // player's object, and without it a touch changes no music.
    factory.Register<BackgroundMusicLogic>(); // 50
    factory.Register<ChangeBackMusicLogic>(); // 51
    factory.Register<BreakableComp>();        // 52
    factory.Register<Cheats>();               // 53
    factory.Register<AudioBarLogic>();        // 54
    factory.Register<HitEffects>();           // 55
    factory.Register<SFXMusicLogic>();        // 56
    factory.Register<SFXPlayerLogic>();       // 57
    factory.Register<WaveManager>();    // 58
    factory.Register<SorginaLogic>(); // 59
    factory.Register<ABSorginaLogic>(); // 60
    factory.Register<AkerbeltzLogic>(); // 61
    factory.Register<DustRockLogic>();   // 62
    factory.Register<StalactiteLogic>(); // 63
    // A type separate from ThunderLogic at 47, with a row of its own. AkerbeltzThunder asks its
    // strikes for exactly this one and polls its mbDone to learn when they have finished.
    factory.Register<ThunderNoLightLogic>(); // 64
    factory.Register<AltarComp>(); // 65
    factory.Register<SpriteMenuLogic>(); // 66
    factory.Register<TransitionLevel>(); // 67
    // States are created by name like components, so they join through the same hook.
    RegisterStateTypes();
}

// Stores the address of the function above and returns. Calling it after the Factory has already
// run its registration would come too late for these types.
void InstallComponentList()
{
    Factory::SetComponentRegistration(&RegisterComponentTypes);
}
