/*
 * Checks how the state manager registers and starts levels and how it turns SDL events into engine
 * state. Most tests push events into SDL's own queue, call one of the polling methods, and then
 * read the InputHandler, GameClass or the manager itself. Nothing reaches those objects until the
 * queue is polled, so the order is push, poll, check. The stick cases run one test body over a
 * table of raw axis values.
 */
#include "level/GameStateManager.h"

#include "GameClass.h"
#include "InputHandler.h"
#include "common/EngineFixture.h"

#include <SDL.h>
#include <type_traits>

namespace
{
class GameStateManagerTest : public EngineFixture
{
protected:
    GameStateManager& States() { return **GameStateManager::GetInstance(); }
    InputHandler& Input() { return **InputHandler::GetInstance(); }

    // The value is narrowed to SDL's signed 16 bits, so raw has to stay within -32768 to 32767.
    static void PushAxis(int axis, int value)
    {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = static_cast<Sint16>(value);
        SDL_PushEvent(&event);
    }
};

// Levels are deleted through Level pointers at shutdown.
static_assert(std::has_virtual_destructor_v<Level>);

TEST_F(GameStateManagerTest, RegistersLevelsAndStartsByIdOnlyWhenKnown)
{
    FakeLevel& editor = AddLevel(LEVEL_EDITOR, "Editor");
    // A second registration under the same id returns false. Passing null makes it plain if the
    // first level were replaced, as the lookup below would no longer find the editor.
    EXPECT_FALSE(States().AddLevel(LEVEL_EDITOR, nullptr)); // the first registration stays
    EXPECT_EQ(States().FindLevel(LEVEL_EDITOR), &editor);
    // An id that was not registered is refused and leaves the manager stopped.
    EXPECT_FALSE(States().SetStartLevel(LEVEL_GAME));
    EXPECT_FALSE(States().mbRunning);
    EXPECT_TRUE(States().SetStartLevel(LEVEL_EDITOR));
    // A successful start sets the previous, current and next ids to the same level, together with
    // the level pointer and the running flag.
    EXPECT_EQ(States().mCurrent, LEVEL_EDITOR);
    EXPECT_EQ(States().mPrevious, LEVEL_EDITOR);
    EXPECT_EQ(States().mNext, LEVEL_EDITOR);
    EXPECT_TRUE(States().mbRunning);
    EXPECT_EQ(States().mCurrentLevel, &editor);
}

TEST_F(GameStateManagerTest, RequestLevelNamesTheLevelAndAsksForTheGame)
{
    States().RequestLevel("LevelWithSpaces");
    EXPECT_EQ(CurrentLevelName, "LevelWithSpaces");
    EXPECT_EQ(States().mNext, LEVEL_BY_NAME);
}

// One raw event and the stick values expected after it; 9 stands for an axis the event must not
// touch.
struct AxisCase
{
    int axis;
    int raw;
    float x, y;
};

// GoogleTest finds this overload by the argument's type and uses it to name a failing case,
// instead of dumping the bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* out)
{
    *out << "axis " << c.axis << " raw " << c.raw;
}

class StickTest : public GameStateManagerTest, public ::testing::WithParamInterface<AxisCase>
{
};

TEST_P(StickTest, ScalesInvertsAndAppliesTheDeadZone)
{
    const AxisCase& c = GetParam();
    // 9 lies outside the stick's range of -1 to 1, so it can't be mistaken for a value the poll
    // has written.
    Input().mStickX = Input().mStickY = 9.0f; // untouched axis keeps its value
    PushAxis(c.axis, c.raw);
    States().PollEvents();
    EXPECT_FLOAT_EQ(Input().mStickX, c.x);
    EXPECT_FLOAT_EQ(Input().mStickY, c.y);
}

INSTANTIATE_TEST_SUITE_P(Axes, StickTest,
                         ::testing::Values(AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f, 9.0f},
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0f, 9.0f},
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 16384, 16384 / 32767.0f, 9.0f},
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 6553, 0.0f, 9.0f},  // 0.19998
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTX, -6553, 0.0f, 9.0f}, // -0.19998
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 6554, 6554 / 32767.0f, 9.0f},
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTY, 32767, 9.0f, -1.0f}, // down
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTY, -32768, 9.0f, 1.0f}, // up
                                           AxisCase{SDL_CONTROLLER_AXIS_LEFTY, 6000, 9.0f, 0.0f},
                                           AxisCase{SDL_CONTROLLER_AXIS_RIGHTX, 32767, 9.0f, 9.0f}));

TEST_F(GameStateManagerTest, PumpsKeysMouseWheelAndControllerButtons)
{
    PushKey(SDLK_b, true);
    // SDL's keypad codes lie far above the character range, so this key has to be mapped to '1'
    // before it can index the key table.
    PushKey(SDLK_KP_1, true);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    // A side button has no slot in these checks; it must not show up as the left button, slot 0.
    event.button.button = SDL_BUTTON_X1;
    SDL_PushEvent(&event);
    // SDL_Event is a union, so it is cleared before each new kind of event; otherwise bytes of the
    // button event would be read as wheel fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -3;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);

    States().PollEvents();
    EXPECT_TRUE(Input().mKeyCurrent['b']);
    EXPECT_TRUE(Input().mKeyCurrent['1']);
    EXPECT_TRUE(Input().mMouseCurrent[2]);
    EXPECT_FALSE(Input().mMouseCurrent[0]);
    EXPECT_EQ(Input().mWheel, -3.0f);
    EXPECT_TRUE(Input().IsButtonTriggered(SDL_CONTROLLER_BUTTON_Y));

    // A key stays down from its press until its release arrives, so the second poll must clear it.
    PushKey(SDLK_b, false);
    States().PollEvents();
    EXPECT_FALSE(Input().mKeyCurrent['b']);
}

TEST_F(GameStateManagerTest, FocusAndMinimisePauseAndResume)
{
    GameClass& game = **GameClass::GetInstance();
    // Each way of pausing is undone by its own counterpart: lost focus by gained focus, minimising
    // by restoring. Each round ends resumed, so the next one starts from a running game.
    for (int pause : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED})
    {
        PushWindowEvent(pause);
        States().PollEvents();
        EXPECT_TRUE(game.mbPaused) << pause;
        PushWindowEvent(SDL_WINDOWEVENT_MOVED); // other window events change nothing
        States().PollEvents();
        EXPECT_TRUE(game.mbPaused);
        PushWindowEvent(pause == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                           : SDL_WINDOWEVENT_FOCUS_GAINED);
        States().PollEvents();
        EXPECT_FALSE(game.mbPaused) << pause;
    }
}

TEST_F(GameStateManagerTest, QuitStopsRunningAndBlockedPumpStillSeesIt)
{
    AddLevel(LEVEL_GAME, "Game");
    States().SetStartLevel(LEVEL_GAME);
    // The key is queued ahead of the quit event, so PollQuit has to get past it to find the quit,
    // without handing it to the input.
    PushKey(SDLK_a, true);
    PushQuit();
    States().PollQuit();
    EXPECT_FALSE(States().mbRunning);
    EXPECT_EQ(States().mNext, LEVEL_QUIT);
    EXPECT_FALSE(Input().mKeyCurrent['a']); // nothing else reaches the input while blocked
}
} // namespace
