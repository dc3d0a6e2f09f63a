/*
 * Checks through whole engine frames when the state machines of an Actor get updated. The fixture
 * brings up the engine first and then empties the Actor list and the log, so the test starts with
 * neither leftover Actors nor old log lines.
 */
#include "Engine.h"
#include "GameClass.h"
#include "ProbeStates.h"
#include "common/EngineFixture.h"
#include "level/GameStateManager.h"
#include "statemachine/Actor.h"

namespace
{
class ActorFrameLoopTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        (*StateManager::GetInstance())->Shutdown();
        probe::TakeLog();
    }
    void TearDown() override
    {
        (*StateManager::GetInstance())->Shutdown();
        EngineFixture::TearDown();
    }
};

// State machines run in the game world only: not in menu mode, not in the editor, not while paused.
TEST_F(ActorFrameLoopTest, ActorsRunOnlyInPlay)
{
    AddLevel(LEVEL_GAME, "Game");
    ASSERT_TRUE((*GameStateManager::GetInstance())->SetStartLevel(LEVEL_GAME));
    Engine::BeginLevel();
    Actor actor;
    StateMachine* machine = actor.mStateMachines[0];
    machine->mNext = probe::Add<ProbeIdle>(machine);

    GameStateManager& states = **GameStateManager::GetInstance();
    GameClass& game = **GameClass::GetInstance();
    int updates = 0;
    // Runs one frame and drains the log, so an update line is counted in just one call.
    auto frame = [&]
    {
        Engine::RunFrame();
        for (const std::string& line : probe::TakeLog())
            updates += line == "ProbeIdle.update";
    };
    frame();
    EXPECT_EQ(updates, 1);
    // One flag is set at a time and cleared before the next, so a count still at 1 after these
    // three frames shows that each flag alone stops the update.
    states.mbMenuMode = true;
    frame();
    states.mbMenuMode = false;
    game.mbEditorMode = true;
    frame();
    game.mbEditorMode = false;
    game.mbPaused = true;
    frame();
    game.mbPaused = false;
    EXPECT_EQ(updates, 1);
    frame();
    EXPECT_EQ(updates, 2);
}
} // namespace
