#pragma once

#include "Singleton.h"

#include <string>
#include <vector>

class ISystem;
class Level;

constexpr int LEVEL_EDITOR = 2;
constexpr int LEVEL_GAME = 3;
// Run the game level with the level named in CurrentLevelName; becomes LEVEL_GAME once the old one is gone.
constexpr int LEVEL_BY_NAME = 69;
constexpr int LEVEL_QUIT = 420;

// The name of the level file the running game state loads.
extern std::string CurrentLevelName;

// The registered game states by id, the ids that steer the frame loop, and the SDL event pump.
class GameStateManager
{
public:
    virtual ~GameStateManager() = default;
    static GameStateManager** GetInstance() { return SingletonAddress<GameStateManager>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // False, changing nothing, when the id is taken.
    bool AddLevel(int id, Level* level);
    // False, changing nothing, when the id is not registered.
    bool SetStartLevel(int id);
    // Switches to the game level showing `name` once the current frame ends.
    void RequestLevel(std::string name);
    // The registered level of an id, or null.
    Level* FindLevel(int id) const;
    // Takes every pending SDL event into the input state, the pause flag and the ids.
    void PollEvents();
    // While events are blocked: drains the queue, acting only on quit, so the window can still be closed,
    // and on a new window size, so the picture still fits it.
    void PollQuit();

    int mCurrent = 0;
    int mPrevious = 0;
    int mNext = 0;
    bool mbRunning = false;
    Level* mCurrentLevel = nullptr;
    std::vector<Level*> mLevels;
    std::vector<int> mLevelIds;
    bool mbMenuMode = false;
};
