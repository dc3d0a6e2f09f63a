/*
 * Builds the engine's systems around the caller's window, loads one level from linked resources,
 * steps it frame by frame and takes it all down again. Frame uses mLevel and the singletons
 * without checking them, so it may run only between a successful Open and Close. Much of the state
 * lives in globals (the singletons, EDITOR, FAST_LOAD, CurrentLevelName, the working directory),
 * so two worlds open at once would disturb each other.
 */
#include "common/ShippedWorld.h"

#include "ComponentList.h"
#include "Config.h"
#include "Factory.h"
#include "GameClass.h"
#include "InstallGameHooks.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "graphics/RenderManager.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "graphics/text/TextManager.h"
#include "level/EngineDemoLevel.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/Serializer.h"
#include "statemachine/StateManager.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ShippedWorld::ShippedWorld() = default;

ShippedWorld::~ShippedWorld()
{
    Close();
}

bool ShippedWorld::Open(SDL_Window* window, int width, int height, const std::string& level)
{
    // Every shipped folder and file is linked, so nothing the run writes (the working copy of the levels,
    // the budgets file) lands in the source tree.
    const fs::path shipped = fs::path(TARKEL_SOURCE_DIR) / "Resources";
    const fs::path resources = mRoot.Path() / "Resources";
    std::error_code error;
    fs::create_directories(resources, error);
    fs::create_directories(mRoot.Path() / "run", error);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, error))
    {
        const std::string name = entry.path().filename().string();
        // A link to either folder would send the run's writes back into the source tree.
        if (name == "CurrentGame" || name == "temp")
            continue;
        fs::create_symlink(entry.path(), resources / name, error);
        if (error)
        {
            mError = "cannot link " + entry.path().string() + ": " + error.message();
            return false;
        }
    }
    // run and Resources are siblings, so a relative path such as ../Resources/Levels, taken from
    // run, leads to the links.
    mCwd = std::make_unique<ScopedWorkingDir>(mRoot.Path() / "run");
    (*Serializer::GetInstance())->CopyLevelsToCurrentGame();

    GameClass& game = **GameClass::GetInstance();
    game.mWindow->mHandle = window;
    game.mWindow->SetSize(width, height);
    game.mbEditorMode = false;
    EDITOR = false;
    FAST_LOAD = false;

    // The systems Engine::Init builds for drawing, in its order.
    mbOpen = true;
    // mbOpen is already true, so when this or a later step fails, Close still releases what was
    // built.
    if (!(*RenderManager::GetInstance())->Initialize())
    {
        mError = "the render manager's shaders did not build";
        return false;
    }
    InstallComponentList();
    InstallGameHooks();
    (*PhysicsSystem::GetInstance())->Initialize();
    (*CollisionSystem::GetInstance())->Initialize();
    (*Factory::GetInstance())->RegisterAllComponents();
    (*StateManager::GetInstance())->Initialize();
    if (!(*ParticleManager::GetInstance())->Initialize())
    {
        mError = "the particle shaders did not build";
        return false;
    }
    (*TextManager::GetInstance())->Initialize();
    (*ActualResourceManager::GetInstance())->LoadList(MAIN_LIST);

    // The level's name travels through this global: neither the constructor nor Load takes it as
    // an argument.
    CurrentLevelName = level;
    mLevel = new EngineDemoLevel();
    mLevel->Initialize();
    mLevel->Load();
    Spaces()->InitializeObjects();
    (*TimeManager::GetInstance())->mbLimitFrames = false;
    // A level without spaces counts as a failed Open even though every step before it went
    // through; mLevel stays set until Close frees it.
    if (Spaces()->mSpaces.empty())
    {
        mError = "the level " + level + " has no spaces";
        return false;
    }
    return true;
}

SpaceList* ShippedWorld::Spaces() const
{
    return (*GameClass::GetInstance())->mSpaces;
}

// The time step is stored before any system runs, and the particles get the same dt directly.
// Destroyed objects are deleted last, so no step of this frame runs after they are gone.
void ShippedWorld::Frame(double dt)
{
    (*TimeManager::GetInstance())->mDeltaTime = dt;
    (*SpacePartitioning::GetInstance())->Update();
    // In menu mode physics, collisions and state machines stand still, while logic, renderables,
    // particles and the level go on.
    if (!(*GameStateManager::GetInstance())->mbMenuMode)
    {
        (*PhysicsSystem::GetInstance())->Update();
        (*CollisionSystem::GetInstance())->Update();
        (*StateManager::GetInstance())->Update();
    }
    (*LogicManager::GetInstance())->Update();
    RenderManager& render = **RenderManager::GetInstance();
    render.Update();
    render.UpdateRenderables();
    (*ParticleManager::GetInstance())->UpdateAll(dt);
    mLevel->Update();
    render.PresentGameFrame(Spaces());
    for (Space* space : Spaces()->mSpaces)
        space->DeleteDestroyedObjects();
}

void ShippedWorld::Close()
{
    // A second call, such as the destructor's after an explicit Close, ends here, and so does one
    // after an Open that failed while linking.
    if (!mbOpen)
        return;
    mbOpen = false;
    // mLevel is still null when Open failed at a shader step; the systems below are released all
    // the same.
    if (mLevel != nullptr)
    {
        mLevel->Free();
        mLevel->Unload();
        delete mLevel;
        mLevel = nullptr;
    }
    (*SpacePartitioning::GetInstance())->ClearCameras();
    (*ParticleManager::GetInstance())->Teardown();
    // Teardown works on the instance, so it has to come before this; the render and resource
    // managers below follow the same order.
    DestroySingleton<ParticleManager>();
    (*PhysicsSystem::GetInstance())->Shutdown();
    (*CollisionSystem::GetInstance())->ClearLists();
    (*RenderManager::GetInstance())->DeletePrograms();
    DestroySingleton<RenderManager>();
    (*ActualResourceManager::GetInstance())->UnloadAll();
    DestroySingleton<ActualResourceManager>();
    DestroySingleton<SpineDataSaver>();
    DestroySingleton<TextManager>();
    DestroySingleton<StateManager>();
    DestroySingleton<Factory>();
    DestroySingleton<PhysicsSystem>();
    DestroySingleton<CollisionSystem>();
    DestroySingleton<TimeManager>();
    // GameClass is not destroyed here, so its window record must let go of the caller's window,
    // which may be destroyed next. The size becomes 1600 x 900 whatever Open was given.
    GameClass& game = **GameClass::GetInstance();
    game.mWindow->mHandle = nullptr;
    game.mWindow->SetSize(1600, 900);
    CurrentLevelName.clear();
    // The working directory is released while mRoot still exists.
    mCwd.reset();
}
