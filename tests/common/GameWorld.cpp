/*
 * Sets up a playable level without a window: fresh managers, a recording sound system, a
 * controlled clock, and three spaces with cameras inside a scratch directory. Tests build JSON
 * records with the static helpers, bring them in through Load, push input events and advance the
 * game with Frames. Sounds, asserts and missing-resource reports are recorded for inspection. Much
 * of the state is global, so SetUp resets it before use and TearDown takes it down in an order
 * that follows who points to whom.
 */
#include "common/GameWorld.h"

#include "CameraLogic.h"
#include "ComponentList.h"
#include "Config.h"
#include "Engine.h"
#include "Factory.h"
#include "GameCheck.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "GameObject.h"
#include "InstallGameHooks.h"
#include "TimeManager.h"
#include "audio/AudioManager.h"
#include "common/RecordingSoundSystem.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/particles/ParticleManager.h"
#include "hudlogic/CompanionCharge.h"
#include "hudlogic/HudFlash.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "menulogic/MenuManager.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerMovement.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/Sound.h"
#include "resourcemanager/ThreadPool.h"
#include "statemachine/StateManager.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Global because the handlers below are plain functions with no fixture to write to.
std::vector<std::string> gAsserts;
AssertDialogHandler gPreviousHandler = nullptr;

// Answering Ignore lets the game run on, so a test can check the recorded text afterwards.
AssertAnswer RecordAssert(const char* text)
{
    gAsserts.emplace_back(text);
    return AssertAnswer::Ignore;
}

void RecordMissing(const char* text)
{
    gAsserts.emplace_back(text);
}

nlohmann::json Vec(Vec2 v)
{
    return {{"x", v.x}, {"y", v.y}};
}

// Named after its space, e.g. "MainAreaCamera". It views 1920 x 1080 units around the origin and
// its viewport covers the full 0 to 1 range.
nlohmann::json CameraObject(const std::string& space)
{
    nlohmann::json camera = {{"_type", "CameraComp"},
                             {"mViewSize", Vec({1920.0f, 1080.0f})},
                             {"mbClean", false},
                             {"mViewport", {{"mPos", Vec({0, 0})}, {"mDimensions", Vec({1, 1})}}},
                             {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                             {"mbDrawDebug", false}};
    return {{"name", space + "Camera"},
            {"mPosition", Vec({0, 0})},
            {"mRotation", 0},
            {"mScale", Vec({1, 1})},
            {"mSortingPos", Vec({0, 0})},
            {"Tag", 4},
            {"mSceneSpace", space},
            {"Components", nlohmann::json::array({camera})}};
}

// These values live outside the fixture and would carry over from one test to the next, so both
// SetUp and TearDown call this.
void ResetGameState()
{
    HudFlash = HudFlashRecord();
    CompanionCharge = CompanionChargeRecord();
    gPlayerRunSpeed = PlayerMovement::kLandRunSpeed;
    gPlayerLungeSpeed = PlayerMovement::kLandLungeSpeed;
    GameClass& game = **GameClass::GetInstance();
    game.mbPlayerInWater = false;
    game.mPlayer = ObjectHandle();
}
} // namespace

void GameWorld::SetUp()
{
    EngineFixture::SetUp();
    gAsserts.clear();
    gPreviousHandler = SetAssertDialogHandler(&RecordAssert);
    SetMissingReporter(&RecordMissing);
    ResetGameState();
    // Drops instances that earlier tests may have left, so that this test does not start with
    // their menus, cameras or resources.
    DestroySingleton<MenuManager>();
    DestroySingleton<CameraLogic>();
    DestroySingleton<RenderManager>();
    DestroySingleton<ParticleManager>();
    DestroySingleton<MultithreadedLoader>();
    DestroySingleton<ActualResourceManager>();
    RenderProperties::Get() = RenderProperties();
    RenderProperties::Get().mMaxHeight = 1000.0f;

    // The game's paths start with "..//Resources", so the working directory has to be a sibling of
    // Resources.
    fs::create_directories(mRoot.Path() / "run");
    fs::create_directories(mRoot.Path() / "Resources" / "Archetypes");
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "tests/fixtures/skeletons", mRoot.Path() / "Resources" / "Spine",
             fs::copy_options::recursive);
    // Needs the directories made above, and must come before the first load through a relative
    // path.
    mCwd = std::make_unique<ScopedWorkingDir>(mRoot.Path() / "run");

    InstallGameHooks();
    InstallComponentList();
    (*Factory::GetInstance())->RegisterAllComponents();
    // The components are registered by now, so the factory is left without a registration
    // callback.
    Factory::SetComponentRegistration(nullptr);
    StateManager& states = **StateManager::GetInstance();
    // Shutdown comes first so that Initialize does not build on states from an earlier test.
    states.Shutdown();
    states.Initialize();

    DestroySingleton<AudioManager>();
    auto sounds = std::make_unique<RecordingSoundSystem>();
    // AudioManager takes ownership two lines down; this plain pointer is valid until TearDown
    // destroys that manager.
    mSounds = sounds.get();
    ASSERT_TRUE((*AudioManager::GetInstance())->SetUp(std::move(sounds)));

    FAST_LOAD = false;
    (*ActualResourceManager::GetInstance())->Load(nullptr, kSkeleton);

    TimeManager& time = **TimeManager::GetInstance();
    // Time comes from the fixture's own clock, so game time does not depend on how fast the
    // machine runs the test.
    time.mClock = &mClock;
    time.mbLimitFrames = true;
    time.mTargetFps = 60.0;
    time.mDeltaTime = kFrame;

    CurrentLevelName = "LevelWithSpaces";
    GameStateManager& manager = **GameStateManager::GetInstance();
    manager.mbMenuMode = false;
    // Owned by the fixture; GameClass gets a second pointer to it, which TearDown clears after the
    // delete.
    mList = new SpaceList();
    GameClass& game = **GameClass::GetInstance();
    game.mSpaces = mList;
    // The order matters: the first space, Background, is made the default one below.
    for (const char* name : {"Background", "MainArea", "HUD"})
    {
        auto* space = new Space(name);
        space->mbUseFrameBuffer = false;
        mList->mSpaces.push_back(space);
    }
    mList->mSpaces.front()->mbIsDefault = true;
    (*SpacePartitioning::GetInstance())
        ->CamerasFromJson(nlohmann::json::array(
            {CameraObject("Background"), CameraObject("MainArea"), CameraObject("HUD")}));
}

// TimeManager is not destroyed here, so it must get the system clock back; otherwise it would keep
// a pointer to the clock of a fixture that no longer exists.
void GameWorld::TearDown()
{
    GameClass& game = **GameClass::GetInstance();
    // The spaces go first, while the managers that their objects may still call are alive.
    delete mList;
    mList = nullptr;
    game.mSpaces = nullptr;
    (*SpacePartitioning::GetInstance())->mPending.clear();
    (*StateManager::GetInstance())->Shutdown();
    DestroySingleton<CameraLogic>();
    DestroySingleton<MenuManager>();
    // The manager holds plain pointers to the sound records, so it has to go before they are
    // cleared.
    DestroySingleton<AudioManager>();
    mSoundRecords.clear();
    // Comes before the resource manager and the loader, so that no worker thread is still busy
    // with them when they go.
    ThreadPool::Destroy();
    DestroySingleton<ActualResourceManager>();
    DestroySingleton<MultithreadedLoader>();
    DestroySingleton<ParticleManager>();
    DestroySingleton<RenderManager>();
    ResetGameState();
    FAST_LOAD = true;
    SetAssertDialogHandler(gPreviousHandler);
    SetMissingReporter(nullptr);
    (*TimeManager::GetInstance())->mClock = &SystemClock();
    mCwd.reset();
    EngineFixture::TearDown();
}

// Works in two passes: every object is in its space before the first one is initialized, so an
// object can look up another that comes later in the list. A record with an unknown space fails
// the test and is skipped, so the result can be shorter than the input and its indexes can shift.
std::vector<GameObject*> GameWorld::Load(const std::vector<nlohmann::json>& records)
{
    std::vector<GameObject*> objects;
    for (const nlohmann::json& record : records)
    {
        auto* object = new GameObject();
        object->FromJson(record);
        Space* space = mList->GetSpace(object->mSceneSpace);
        EXPECT_NE(space, nullptr) << object->mSceneSpace;
        if (space == nullptr)
        {
            // No space has taken the object yet, so it has to be deleted here.
            delete object;
            continue;
        }
        space->AddObject(object);
        objects.push_back(object);
    }
    for (GameObject* object : objects)
        object->Initialize();
    return objects;
}

GameObject* GameWorld::Load(const nlohmann::json& record)
{
    // The vector type is spelled out so that the call reaches the list overload and does not come
    // back to this one.
    const std::vector<GameObject*> objects = Load(std::vector<nlohmann::json>{record});
    return objects.empty() ? nullptr : objects.front();
}

void GameWorld::StartLevel()
{
    // Goes through the hook table, so it needs the InstallGameHooks call from SetUp.
    Hooks().mCameraLogicInitialize();
}

void GameWorld::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        Engine::RunFrame();
}

GameObject* GameWorld::Find(const char* name) const
{
    return mList->FindObject(name);
}

// Writes into the scratch Resources and replaces an earlier file of the same name, so it has to
// run before the game reads that archetype.
void GameWorld::WriteArchetype(const std::string& name, const nlohmann::json& record) const
{
    mRoot.WriteText("Resources/Archetypes/" + name + ".json", record.dump(4));
}

// The fixture owns the record and AudioManager gets a plain pointer. Records are held by
// unique_ptr, so the returned pointer stays valid when later calls make the vector grow.
Sound* GameWorld::AddSound(const std::string& path)
{
    auto record = std::make_unique<Sound>();
    record->mSound = mSounds->CreateSound(path);
    record->mPath = path;
    (*AudioManager::GetInstance())->AddSound(record.get());
    mSoundRecords.push_back(std::move(record));
    return mSoundRecords.back().get();
}

void GameWorld::PushKey(SDL_Keycode key, bool down)
{
    EngineFixture::PushKey(key, down);
}

// Puts the event in SDL's queue; the game reacts once a frame reads it, so a Frames call has to
// follow. Fields not set here, such as the controller id, are 0.
void GameWorld::PushButton(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void GameWorld::PushAxis(int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    // SDL's axis range is -32768 to 32767; a larger value would wrap, 40000 to -25536.
    event.caxis.value = static_cast<Sint16>(value);
    SDL_PushEvent(&event);
}

// The result has the layout that Load expects. The components must already be a JSON array, which
// may be empty for a bare marker object.
nlohmann::json GameWorld::Object(const std::string& name, const std::string& space, Vec2 position,
                                 nlohmann::json components, int tag)
{
    return {{"name", name},
            {"mPosition", Vec(position)},
            {"mRotation", 0},
            {"mScale", Vec({100, 100})},
            {"mSortingPos", Vec({0, 0})},
            {"Tag", tag},
            {"mSceneSpace", space},
            {"Components", std::move(components)}};
}

nlohmann::json GameWorld::Skeleton(const std::string& animation)
{
    return {{"_type", "SpineAnimation"}, {"mAnimName", kSkeleton}, {"mCurrentAnimation", animation},
            {"mRelSize", Vec({1, 1})},   {"mRelSpeed", 1},         {"mbPause", false},
            {"mbVisible", true},         {"mbRotate", true}};
}

nlohmann::json GameWorld::SpriteRecord(bool visible, const std::string& texture)
{
    return {{"_type", "Sprite"}, {"mTextureName", texture}, {"mbVisible", visible}};
}

nlohmann::json GameWorld::TextRecord(const std::string& text)
{
    return {{"_type", "TextComp"},
            {"DisplayText", text},
            {"Font Name", ""},
            {"Text Size", 10},
            {"Text Color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}}};
}

// For the names a and b, the loop first builds b and then a with b inside, so the result is a,
// linked to b. An empty list gives a null record.
nlohmann::json GameWorld::Particles(const std::vector<std::string>& names)
{
    nlohmann::json record;
    // Built from the last link back, each holding the one after it.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
    {
        // The name is stored as its 30 character codes.
        nlohmann::json codes = nlohmann::json::array();
        // A short name is padded with zeros: "Dust" becomes 68, 117, 115, 116 and 26 zeros. A name
        // longer than 30 characters is cut, with no closing zero.
        for (std::size_t i = 0; i < 30; ++i)
            codes.push_back(i < name->size() ? static_cast<int>((*name)[i]) : 0);
        nlohmann::json link = {{"_type", "ParticleSystem"},
                               {"name", codes},
                               {"mbPause", true},
                               {"mEmitRate", 1},
                               {"minLife", 0.5},
                               {"maxLife", 0.8}};
        // Still null on the first pass, which builds the last link, so that one gets no successor.
        if (!record.is_null())
            link["NextPartSystem"] = std::move(record);
        record = std::move(link);
    }
    return record;
}

nlohmann::json GameWorld::Machine(const std::vector<std::string>& states, const std::string& initial)
{
    // Starts as an array, so that an empty states list is written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& state : states)
        list.push_back({{"_type", state}});
    // The initial name is passed on unchecked; it should be one of the given states.
    return {{"_type", "Actor"},
            {"State Machines",
             nlohmann::json::array({{{"Name", "Hero"}, {"States", list}, {"CurrentStateName", initial}}})}};
}

// The first state in the list is also the starting one, so the order of states matters. The
// components stay in a plain JSON array, to which a caller can append more before loading, as
// FightWorld::HeroWithMusic does.
nlohmann::json GameWorld::HeroRecord(Vec2 at, const std::vector<std::string>& states)
{
    return Object("player", "MainArea", at,
                  nlohmann::json::array({Skeleton(),
                                         Machine(states, states.empty() ? "" : states.front()),
                                         {{"_type", "Health"}},
                                         {{"_type", "PlayerInfo"}},
                                         {{"_type", "PlayerMovement"}},
                                         {{"_type", "AnimationChange"}},
                                         {{"_type", "BoxCollider"},
                                          {"mCollSize", Vec({60, 40})},
                                          {"mOffset", Vec({0, 0})},
                                          {"ghost", false},
                                          {"mCollisionShape", 1}},
                                         {{"_type", "SFXPlayerLogic"}}}),
                  1);
}

// The top and bottom faders start hidden and centred at 700 and -700, beyond the 540 units that
// the 1080 high view reaches from its middle. Load them together with or before the objects that
// look them up.
std::vector<nlohmann::json> GameWorld::HudRecords()
{
    return {Object("CombatType", "HUD", {700, 480}, nlohmann::json::array({TextRecord()})),
            Object("FondoController", "HUD", {0, 0}, nlohmann::json::array({SpriteRecord(false)})),
            Object("fader", "HUD", {0, 0}, nlohmann::json::array({SpriteRecord(true)})),
            Object("fadertop", "HUD", {0, 700}, nlohmann::json::array({SpriteRecord(false)})),
            Object("faderbot", "HUD", {0, -700}, nlohmann::json::array({SpriteRecord(false)}))};
}

// Returns the live list, not a copy: later asserts appear in it and ClearAsserts empties it.
const std::vector<std::string>& GameWorld::Asserts() const
{
    return gAsserts;
}

// Lets a test set aside an assert it expected and then check that nothing further is reported.
void GameWorld::ClearAsserts()
{
    gAsserts.clear();
}
