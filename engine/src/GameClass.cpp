/*
 * Keeps application-wide state and carries out the steps that touch several systems at once:
 * pausing, destroying an object and spawning one. Destruction marks the object first and leaves
 * deletion to its space. Creation runs the other way: load, choose a space, file, then initialise.
 */
#include "GameClass.h"

#include "GameObject.h"
#include "Window.h"
#include "audio/AudioManager.h"
#include "graphics/Shadow.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "serializer/Serializer.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

GameClass::GameClass()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mWindow = new Window();
}

GameClass::~GameClass()
{
    delete mWindow;
}

void GameClass::SetPaused(bool paused)
{
    AudioManager* audio = *AudioManager::GetInstance();
    if (paused)
        audio->StopAll();
    else
        audio->Resume();
    mbPaused = paused;
}

Shadow* GameClass::GetPlayerShadow() const
{
    // Null both when the handle no longer resolves and when the player has no Shadow.
    return mPlayer.Get<Shadow>();
}

void GameClass::DestroyObject(GameObject* object)
{
    if (object == nullptr)
        return;
    // Marked before it is queued, so handles already resolve to null while the object waits for
    // deletion.
    object->MarkPendingDestroy();
    Space* space = mSpaces != nullptr ? mSpaces->GetSpace(object->mSceneSpace) : nullptr;
    if (space != nullptr)
        space->DestroyObjectById(object->mId);
}

GameObject* CreateFromArchetype(std::string name)
{
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    GameObject* object = new GameObject();
    (*Serializer::GetInstance())->LoadArchetype(name, object);
    // The space name comes from the archetype's file, so this look-up has to follow LoadArchetype.
    Space* space = list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr;
    if (space == nullptr && list != nullptr)
    {
        // An object in no space would belong to nobody; the default space takes it.
        for (Space* candidate : list->mSpaces)
            if (candidate->mbIsDefault)
            {
                // The first default space wins; with none marked default, the first space in the
                // list is used.
                space = candidate;
                break;
            }
        if (space == nullptr && !list->mSpaces.empty())
            space = list->mSpaces.front();
    }
    if (space == nullptr)
    {
        std::cerr << "No space for an object of the archetype " << name << std::endl;
        // No space took ownership, so the object is freed here.
        delete object;
        return nullptr;
    }
    // Objects placed in the editor are part of the level's design and stay saveable.
    object->mbSpawned = !(*GameClass::GetInstance())->mbEditorMode;
    space->AddObject(object);
    object->Initialize();
    return object;
}
