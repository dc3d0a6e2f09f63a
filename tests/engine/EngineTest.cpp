/*
 * Drives the engine loop with fake levels and checks the order of its steps. Levels log their
 * calls to mLog and run a callback in their update, through which a test requests a level, blocks
 * events or quits. Some tests run MainLoop to its end; others call BeginLevel, RunFrame and
 * EndLevel by hand, in that order, to look at the state between the steps. GameStateManager and
 * GameClass are shared singletons that carry the requests and mode flags.
 */
#include "Engine.h"

#include "Config.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "common/EngineFixture.h"
#include "level/GameStateManager.h"

#include <SDL.h>

namespace
{
class EngineTest : public EngineFixture
{
protected:
    GameStateManager& States() { return **GameStateManager::GetInstance(); }
    GameClass& Game() { return **GameClass::GetInstance(); }

    void Start(int id) { ASSERT_TRUE(States().SetStartLevel(id)); }
};

using Log = std::vector<std::string>;

// The callback counts frames from 0. Game renders in frame 0 and also in frame 1, where it asks
// for the editor, because a switch lets the running frame finish. The editor asks for LEVEL_QUIT
// in its first update, so its log goes from Update straight to Free.
TEST_F(EngineTest, SwitchesLevelsByIdAndSkipsRenderOfTheQuitFrame)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    FakeLevel& editor = AddLevel(LEVEL_EDITOR, "Editor");
    game.mOnUpdate = [&](int frame)
    {
        if (frame == 1)
            States().mNext = LEVEL_EDITOR;
    };
    editor.mOnUpdate = [&](int) { States().mNext = LEVEL_QUIT; };
    Start(LEVEL_GAME);
    Engine::MainLoop();
    EXPECT_EQ(mLog, (Log{"Game.Initialize", "Game.Load", "Game.Update", "Game.Render", "Game.Update",
                         "Game.Render", "Game.Free", "Game.Unload", "Editor.Initialize", "Editor.Load",
                         "Editor.Update", "Editor.Free", "Editor.Unload"}));
    EXPECT_EQ(States().mCurrent, LEVEL_QUIT);
}

TEST_F(EngineTest, RequestByNameRunsTheGameLevelWithTheNewName)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    FakeLevel& editor = AddLevel(LEVEL_EDITOR, "Editor");
    std::vector<std::string> namesAtLoad;
    editor.mOnUpdate = [&](int) { States().RequestLevel("LevelWithSpaces"); };
    game.mOnUpdate = [&](int) { States().mNext = LEVEL_QUIT; };
    Start(LEVEL_EDITOR);
    // The frame is run by hand because LEVEL_BY_NAME can be seen just between RunFrame and
    // EndLevel, which turns it into LEVEL_GAME.
    Engine::BeginLevel();
    Engine::RunFrame();
    EXPECT_EQ(States().mNext, LEVEL_BY_NAME);
    EXPECT_EQ(mLog.back(), "Editor.Render"); // the requesting frame runs to its end
    Engine::EndLevel();
    EXPECT_EQ(States().mCurrent, LEVEL_GAME);
    // Starts from the level EndLevel chose, so the game level runs its one frame under the new
    // name.
    Engine::MainLoop();
    EXPECT_EQ(CurrentLevelName, "LevelWithSpaces");
    EXPECT_EQ(game.mFrames, 1);
}

TEST_F(EngineTest, QuitEventEndsTheProgramEvenWhenALevelIsRequestedLater)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    game.mOnUpdate = [&](int) { States().RequestLevel("Testing"); };
    Start(LEVEL_GAME);
    // The event waits in the queue before the loop starts, so the first frame handles it ahead of
    // the level's own update.
    PushQuit();
    Engine::MainLoop();
    EXPECT_FALSE(States().mbRunning);
    // The later request replaced LEVEL_QUIT, so this frame still renders; the stopped run ends the loop.
    EXPECT_EQ(mLog, (Log{"Game.Initialize", "Game.Load", "Game.Update", "Game.Render", "Game.Free",
                         "Game.Unload"}));
}

TEST_F(EngineTest, BlockedEventsAreClearedByTheNextLevelAndQuitStillWorks)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    // The same fake level is loaded twice and its frame count runs on, so frame 0 belongs to the
    // first load and frame 1 to the second.
    game.mOnUpdate = [&](int frame)
    {
        if (frame == 0)
        {
            // The hero's death: block events and go back to the title level.
            Game().mbEventsBlocked = true;
            States().RequestLevel("Testing");
        }
        else if (frame == 1)
        {
            EXPECT_FALSE(Game().mbEventsBlocked);
            Game().mbEventsBlocked = true;
            PushQuit();
        }
    };
    Start(LEVEL_GAME);
    Engine::MainLoop();
    EXPECT_EQ(game.mFrames, 3); // the quit pushed in frame 1 is pumped in frame 2 although blocked
    EXPECT_FALSE(States().mbRunning);
}

// The first frame ends loading and turns DEBUG_LINES off in the three cases. With EDITOR false the
// engine asks for the level named in STARTING_LEVEL, whether FAST_LOAD is set or not; with EDITOR
// true it stays on LEVEL_GAME and leaves the current name alone.
TEST_F(EngineTest, LoadingEndsAtTheFirstFrameWithoutFastLoad)
{
    struct Case
    {
        bool fastLoad;
        bool editor;
        int next;
    };
    for (const Case c :
         {Case{false, false, LEVEL_BY_NAME}, Case{false, true, LEVEL_GAME}, Case{true, false, LEVEL_BY_NAME}})
    {
        FAST_LOAD = c.fastLoad;
        EDITOR = c.editor;
        DEBUG_LINES = true;
        STARTING_LEVEL = "Testing";
        CurrentLevelName = "Halvern_Logo";
        Game().mbLoading = true;
        // The list of levels lives on across the loop, so the level is added in the first round
        // and reused later.
        if (States().mLevels.empty())
            AddLevel(LEVEL_GAME, "Game");
        Start(LEVEL_GAME);
        Engine::BeginLevel();
        Engine::RunFrame();
        EXPECT_FALSE(Game().mbLoading);
        EXPECT_FALSE(DEBUG_LINES);
        EXPECT_EQ(States().mNext, c.next);
        EXPECT_EQ(CurrentLevelName, c.editor ? "Halvern_Logo" : "Testing");
        Engine::EndLevel();
    }
}

TEST_F(EngineTest, FocusLossPausesEverythingButTheFrameBookkeeping)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    int menuFrames = 0;
    int endFrames = 0;
    Hooks().mMenuEndFrame = [&] { ++endFrames; };
    Hooks().mMenuUpdate = [&] { ++menuFrames; };
    States().mbMenuMode = true;
    Start(LEVEL_GAME);
    Engine::BeginLevel();
    // Set again after BeginLevel so that the two frames below certainly run in menu mode, whatever
    // starting the level did to the flag.
    States().mbMenuMode = true;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_EQ(game.mFrames, 0);
    EXPECT_EQ(menuFrames, 0);
    // The end-of-frame hook ran in both paused frames, while the level and the menu update ran in
    // neither.
    EXPECT_EQ(endFrames, 2);
    // Focus coming back is handled in the same frame that then updates the level and the menus, so
    // one frame is enough.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Engine::RunFrame();
    EXPECT_EQ(game.mFrames, 1);
    EXPECT_EQ(menuFrames, 1);
}

TEST_F(EngineTest, GameHooksRunInTheirModes)
{
    FakeLevel& game = AddLevel(LEVEL_GAME, "Game");
    Log calls;
    Hooks().mCameraLogicInitialize = [&] { calls.push_back("camera.init"); };
    Hooks().mCameraLogicUpdate = [&] { calls.push_back("camera.update"); };
    Hooks().mMenuUpdate = [&] { calls.push_back("menus"); };
    Hooks().mMenuEndFrame = [&] { calls.push_back("menus.end"); };
    game.mOnUpdate = [&](int) { calls.push_back("level"); };
    Start(LEVEL_GAME);
    CurrentLevelName = "LevelWithSpaces";
    Engine::BeginLevel();
    Engine::RunFrame();
    States().mbMenuMode = true;
    Engine::RunFrame();
    Game().mbEditorMode = true;
    Engine::RunFrame();
    Game().mbResetRequested = true;
    Engine::RunFrame();
    EXPECT_FALSE(Game().mbResetRequested);
    EXPECT_TRUE(Game().mbRegionsFromTemp);
    // BeginLevel gives the first camera.init. The plain frame adds camera.update, level,
    // menus.end; menu mode puts menus before level. Editor mode leaves out the camera update and
    // the menus although mbMenuMode is still true. The reset frame runs camera.init again, after
    // the level and before menus.end.
    EXPECT_EQ(calls, (Log{"camera.init", "camera.update", "level", "menus.end", "camera.update", "menus",
                          "level", "menus.end", "level", "menus.end", "level", "camera.init", "menus.end"}));
}
} // namespace
