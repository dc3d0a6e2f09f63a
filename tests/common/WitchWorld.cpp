/*
 * Prepares a world in which witches can spawn their helpers by name, and builds the JSON records
 * that become live objects. SetUp writes the archetypes first and loads the HUD last. For a witch,
 * the state records go into WitchMachine, WitchComponents joins that machine with a logic record,
 * and LoadWitch loads the result. A test then steps frames with FramesUntil and checks state names
 * and the live objects of a name.
 */
#include "common/WitchWorld.h"

#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "resourcemanager/ActualResourceManager.h"

namespace
{
nlohmann::json Vec(Vec2 v)
{
    return {{"x", v.x}, {"y", v.y}};
}

// The zero offset centres the box on its object, so half of the lightning's height of 2000, that
// is 1000, covers the 850 units down to its mark.
nlohmann::json Box(Vec2 size)
{
    return {{"_type", "BoxCollider"},
            {"mCollSize", Vec(size)},
            {"mOffset", Vec({0, 0})},
            {"ghost", true},
            {"mCollisionShape", 1}};
}

// An inverse mass of 0 stands for an infinite mass: forces do not accelerate the body, and with
// zero gravity it does not fall.
nlohmann::json Kinematic()
{
    return {{"_type", "RigidBody"},
            {"mColliderState", 2},
            {"mInvMass", 0.0},
            {"mGravity", Vec({0, 0})},
            {"mDrag", 0.99}};
}
} // namespace

void WitchWorld::SetUp()
{
    GameWorld::SetUp();
    (*ActualResourceManager::GetInstance())->Load(nullptr, kWitchSkeleton);
    AddSound(kCue);
    // The twelve cues share one sound file and differ only in name, so a test can tell which one
    // was spawned by looking for its name.
    for (const char* cue :
         {"SFXEmitterSorHurt1", "SFXEmitterSorLaugh1", "SFXEmitterSorLaugh2", "SFXEmitterSorLaugh3",
          "SFXEmitterSorLaugh4", "SFXEmitterSorLaugh5", "SFXEmitterSorPoof", "SFXEmitterSorScream",
          "SFXEmitterSorShort1", "SFXEmitterSorShort2", "SFXEmitterSorgMock", "SFXEmitterThunder"})
        WriteArchetype(cue, Object(cue, "MainArea", {0, 0},
                                   nlohmann::json::array({{{"_type", "SoundEmitter"},
                                                           {"cue", {{"filename", kCue}}},
                                                           {"isLooping", false},
                                                           {"isPaused", false},
                                                           {"play", false},
                                                           {"sfx", true},
                                                           {"volume", 1.0}},
                                                          {{"_type", "SFXMusicLogic"}}})));
    // A sprite without a logic component: the shield and the pentagram do nothing by themselves.
    WriteArchetype("Shield", Object("Shield", "MainArea", {0, 0}, nlohmann::json::array({SpriteRecord()})));
    WriteArchetype("Pentagrama",
                   Object("Pentagrama", "MainArea", {0, 0}, nlohmann::json::array({SpriteRecord()})));
    WriteArchetype("thunder", Object("thunder", "MainArea", {0, 0},
                                     nlohmann::json::array({SpriteRecord(), {{"_type", "ThunderLogic"}}})));
    WriteArchetype("thundernolight",
                   Object("thundernolight", "MainArea", {0, 0},
                          nlohmann::json::array({SpriteRecord(), {{"_type", "ThunderNoLightLogic"}}})));
    // Tall enough to reach the mark 850 units below it.
    WriteArchetype("lightning", Object("lightning", "MainArea", {0, 0},
                                       nlohmann::json::array(
                                           {Kinematic(), Box({200, 2000}), {{"_type", "LightningLogic"}}})));
    // One ProjectileLogic serves all four names and mType tells them apart: "smartproj", for
    // example, is written with mType 1.
    const std::pair<const char*, int> projectiles[] = {
        {"normalproj", 0}, {"smartproj", 1}, {"debufproj", 2}, {"bombproj", 3}};
    for (const auto& [name, type] : projectiles)
        WriteArchetype(
            name, Object(name, "MainArea", {0, 0},
                         nlohmann::json::array(
                             {Kinematic(), Box({40, 40}), {{"_type", "ProjectileLogic"}, {"mType", type}}}),
                         7));
    WriteArchetype("Galtzagorri",
                   Object("Galtzagorri", "MainArea", {0, 0},
                          nlohmann::json::array({{{"_type", "EnemyLogic"}}, {{"_type", "Health"}}}), 0));
    std::vector<nlohmann::json> hud = HudRecords();
    hud.push_back(Object("lightscreen", "HUD", {0, 0}, nlohmann::json::array({SpriteRecord()})));
    Load(hud);
}

// settings is a copy, so the caller's object stays unchanged. A "_type" already in it is replaced
// by name.
nlohmann::json WitchWorld::StateRecord(const std::string& name, nlohmann::json settings)
{
    settings["_type"] = name;
    return settings;
}

// Writes exactly one machine, the one StateOf and NextOf read. initial is not checked against
// states here, so the caller must name one of them.
nlohmann::json WitchWorld::WitchMachine(const std::vector<nlohmann::json>& states, const std::string& initial)
{
    return {
        {"_type", "Actor"},
        {"State Machines",
         nlohmann::json::array({{{"Name", "Witch"}, {"States", states}, {"CurrentStateName", initial}}})}};
}

nlohmann::json WitchWorld::WitchComponents(const nlohmann::json& logic, const nlohmann::json& machine)
{
    nlohmann::json skeleton = Skeleton("Idle");
    // Only the file is replaced, by the skeleton that SetUp has already loaded; the rest of the
    // base record stays.
    skeleton["mAnimName"] = kWitchSkeleton;
    return nlohmann::json::array({skeleton,
                                  machine,
                                  {{"_type", "EnemyLogic"}},
                                  {{"_type", "Health"}},
                                  {{"_type", "AnimationChange"}},
                                  Particles({"smoke", "beam"}),
                                  logic});
}

// The logic is fixed to SorginaLogic; a witch with another logic is built from WitchComponents
// directly.
GameObject* WitchWorld::LoadWitch(const std::string& name, Vec2 at, int id,
                                  const std::vector<nlohmann::json>& states, const std::string& initial)
{
    return Load(Object(
        name, "MainArea", at,
        WitchComponents({{"_type", "SorginaLogic"}, {"SorginaID", id}}, WitchMachine(states, initial)), 0));
}

GameObject* WitchWorld::LoadArena(const std::string& name, Vec2 at)
{
    // A range of 0: the hero never closes it; the tests set its flags.
    return Load(
        Object(name, "MainArea", at,
               nlohmann::json::array({{{"_type", "ClosedAreas"}, {"range", 0.0}, {"enemy_count", 100}}})));
}

// mHero follows the latest call; an earlier hero is not removed from the world here.
GameObject* WitchWorld::LoadHero(Vec2 at)
{
    mHero = Load(HeroRecord(at, {"PlayerIdleState"}));
    return mHero;
}

GameObject* WitchWorld::LoadEnemy(const std::string& name, Vec2 at)
{
    return Load(Object(name, "MainArea", at, nlohmann::json::array({{{"_type", "EnemyLogic"}}}), 0));
}

// The object needs an Actor with at least one machine, as LoadWitch's record has; LoadEnemy's has
// no Actor. Calling front on an empty list is undefined. An empty string means there is no current
// state.
std::string WitchWorld::StateOf(GameObject* object)
{
    const StateMachine* machine = object->GetComponent<Actor>()->mStateMachines.front();
    return machine->mCurrent != nullptr ? machine->mCurrent->mName : "";
}

// Has the same precondition as StateOf; an empty string means that no next state is set.
std::string WitchWorld::NextOf(GameObject* object)
{
    const StateMachine* machine = object->GetComponent<Actor>()->mStateMachines.front();
    return machine->mNext != nullptr ? machine->mNext->mName : "";
}

// done is tested after each frame and not before the first, so a condition that already holds
// gives 1, not 0. With a limit of 3, one that comes true in the third frame gives 3, and one that
// needs a fourth gives -1. A limit of 0 runs no frame and gives -1.
int WitchWorld::FramesUntil(const std::function<bool()>& done, int limit)
{
    for (int i = 1; i <= limit; ++i)
    {
        Frames(1);
        if (done())
            return i;
    }
    return -1;
}

// An object marked for destruction stays in its space's list until the space deletes it, so it is
// skipped here. The pointers are not owned and may dangle once more frames have run; ask again
// after stepping.
std::vector<GameObject*> WitchWorld::All(const std::string& name) const
{
    std::vector<GameObject*> found;
    for (Space* space : mList->mSpaces)
        for (GameObject* object : space->mObjects)
            if (object->mName == name && !object->mbPendingDestroy)
                found.push_back(object);
    return found;
}

int WitchWorld::Count(const std::string& name) const
{
    return static_cast<int>(All(name).size());
}
