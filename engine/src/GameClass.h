#pragma once

#include "ISystem.h"
#include "ObjectHandle.h"
#include "Singleton.h"

#include <string>

class GameObject;
class Shadow;
class SpaceList;
class Window;

// The application record: the window, the current level's spaces, the text language and the flags that
// steer the frame loop. Created first by main and never destroyed.
class GameClass : public ISystem
{
public:
    GameClass();
    ~GameClass() override;
    static GameClass** GetInstance() { return SingletonAddress<GameClass>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }

    // Pausing stops every sound; resuming restarts the emitters.
    void SetPaused(bool paused);
    // Marks the object and queues it in its space; it is deleted one frame later.
    void DestroyObject(GameObject* object);

    bool mbEditorMode = false;
    bool mbEventsBlocked = false;
    bool mbRegionsFromTemp = false;
    bool mbResetRequested = false;
    bool mbLoading = true;
    Window* mWindow = nullptr;
    SpaceList* mSpaces = nullptr;
    int mLanguage = 0;
    const char* mLanguageNames[3] = {"English", "Spanish", "Basque"};
    // Null while there is no player or it has been destroyed.
    ObjectHandle mPlayer;
    // The player's Shadow, looked up at each call, so no pointer to it outlives it.
    Shadow* GetPlayerShadow() const;
    bool mbPlayerInWater = false;
    bool mbPaused = false;
};

// A new, initialised object of the archetype, filed in the space its file names (the level's default space
// when it names none). Null, with a message, when the level has no space to hold it.
GameObject* CreateFromArchetype(std::string name);
