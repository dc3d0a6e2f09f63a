/*
 * Checks how key, mouse, wheel and controller input becomes state that can be queried per frame.
 * Control follows a fixed order: Update rolls current state into previous, the frame's events
 * change the current state, and the queries then compare the two. The mouse tests follow a pixel
 * through the letterboxed viewport to centred, normalized and world coordinates. They depend on
 * the size of the window owned by the GameClass singleton, which is shared between tests.
 */
#include "InputHandler.h"

#include "GameClass.h"
#include "Window.h"
#include "math/Mat4.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
class InputHandlerTest : public ::testing::Test
{
protected:
    // One test widens the shared window, so the size is set again before each test; the mouse
    // figures below assume 1600 x 900.
    void SetUp() override
    {
        (*GameClass::GetInstance())->mWindow->SetSize(1600, 900);
        mInput.Reset();
    }

    // One frame: roll the state, then deliver this frame's events.
    template <typename Events> void Frame(Events events)
    {
        // If Update ran after the events, a new press would already be in the previous state and
        // would never count as triggered.
        mInput.Update();
        events();
    }

    static SDL_Event ButtonEvent(int button, bool down)
    {
        // Zeroed first so that the fields not set below have a known value; type and state are
        // then set to agree with each other.
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }

    InputHandler mInput;
};

// Triggered means down now but not in the previous frame, and released means the reverse. The four
// frames give down, held, up, idle, so each query is true in exactly one of them.
TEST_F(InputHandlerTest, KeyHeldAcrossFramesTriggersOnceAndReleasesOnKeyUp)
{
    const int slot = InputHandler::KeySlot(SDLK_SPACE);
    Frame([&] { mInput.SetKey(SDLK_SPACE, true); });
    EXPECT_TRUE(mInput.IsKeyTriggered(slot));
    EXPECT_TRUE(mInput.mKeyCurrent[slot]);
    // No event arrives for a held key: the current state stays down while the previous state
    // catches up.
    Frame([] {});
    EXPECT_FALSE(mInput.IsKeyTriggered(slot));
    EXPECT_TRUE(mInput.mKeyCurrent[slot]);
    EXPECT_FALSE(mInput.IsKeyReleased(slot));
    Frame([&] { mInput.SetKey(SDLK_SPACE, false); });
    EXPECT_TRUE(mInput.IsKeyReleased(slot));
    Frame([] {});
    EXPECT_FALSE(mInput.IsKeyReleased(slot));
}

// Both events fall between two Updates, so only the final state, up, is seen and the short press
// is lost.
TEST_F(InputHandlerTest, PressAndReleaseInOnePumpLeavesNoTrigger)
{
    Frame(
        [&]
        {
            mInput.SetKey(SDLK_a, true);
            mInput.SetKey(SDLK_a, false);
        });
    EXPECT_FALSE(mInput.IsKeyTriggered('a'));
    EXPECT_FALSE(mInput.mKeyCurrent['a']);
}

TEST_F(InputHandlerTest, KeySlots)
{
    // Character keys use their character code as slot, while arrows, function keys and modifiers
    // use their SDL scancode.
    EXPECT_EQ(InputHandler::KeySlot(SDLK_b), 98);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_RIGHT), 79);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_UP), 82);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_F1), 58);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_LCTRL), 224);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_LSHIFT), 225);
    // Keypad digits share the slots of the character digits, so keypad 5 gives '5', which is 53.
    EXPECT_EQ(InputHandler::KeySlot(SDLK_KP_5), 53);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_KP_0), 48);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_KP_9), 57);
    // Caps Lock has scancode 57, which is also the code of '9', so it gets slot 2 to avoid a
    // clash.
    EXPECT_EQ(InputHandler::KeySlot(SDLK_CAPSLOCK), 2);
    EXPECT_EQ(InputHandler::KeySlot(SDLK_AUDIONEXT), -1); // scancode 258

    Frame(
        [&]
        {
            mInput.SetKey(SDLK_KP_5, true);
            mInput.SetKey(SDLK_CAPSLOCK, true);
            // This key has no slot, so SetKey must ignore it and not index the array with -1.
            mInput.SetKey(SDLK_AUDIONEXT, true);
        });
    EXPECT_TRUE(mInput.IsKeyTriggered('5'));
    EXPECT_TRUE(mInput.mKeyCurrent[2]);
    // Slot 57 belongs to '9' and must stay up although Caps Lock is down.
    EXPECT_FALSE(mInput.mKeyCurrent[57]);
    int down = 0;
    for (bool key : mInput.mKeyCurrent)
        down += key;
    // Only slots 53 and 2 are down; a stray write for the key without a slot would raise the
    // count.
    EXPECT_EQ(down, 2);
}

TEST_F(InputHandlerTest, MouseButtonsOneToThreeOnly)
{
    Frame(
        [&]
        {
            // SDL counts mouse buttons from 1, so buttons 1 to 3 fill slots 0 to 2; 4 and 5 are
            // sent as well.
            for (int button = 1; button <= 5; ++button)
                mInput.SetMouseButton(button, true);
        });
    EXPECT_TRUE(mInput.mMouseCurrent[0] && mInput.mMouseCurrent[1] && mInput.mMouseCurrent[2]);
    // The press reaches the previous state only with the next Update.
    EXPECT_FALSE(mInput.mMousePrevious[0]);
    Frame([] {});
    EXPECT_TRUE(mInput.mMousePrevious[0] && mInput.mMousePrevious[2]);
}

TEST_F(InputHandlerTest, ControllerShouldersTriggerOnlyInTheirFirstFrame)
{
    // Both buttons go through the same handler, and each is released before the next one is
    // pressed.
    for (int button : {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER})
    {
        Frame([&] { mInput.SetControllerButton(ButtonEvent(button, true)); });
        EXPECT_TRUE(mInput.IsButtonTriggered(button)) << button;
        Frame([] {});
        EXPECT_FALSE(mInput.IsButtonTriggered(button)) << button;
        Frame([&] { mInput.SetControllerButton(ButtonEvent(button, false)); });
        EXPECT_TRUE(mInput.IsButtonReleased(button)) << button;
    }
}

TEST_F(InputHandlerTest, BackAndGuideAreNotStoredAndResetReleasesHeldButtons)
{
    Frame(
        [&]
        {
            mInput.SetControllerButton(ButtonEvent(SDL_CONTROLLER_BUTTON_BACK, true));
            mInput.SetControllerButton(ButtonEvent(SDL_CONTROLLER_BUTTON_GUIDE, true));
            // A is the control case: it shows that events of this frame do arrive, so the two
            // missing triggers come from the buttons themselves.
            mInput.SetControllerButton(ButtonEvent(SDL_CONTROLLER_BUTTON_A, true));
        });
    EXPECT_FALSE(mInput.IsButtonTriggered(SDL_CONTROLLER_BUTTON_BACK));
    EXPECT_FALSE(mInput.IsButtonTriggered(SDL_CONTROLLER_BUTTON_GUIDE));
    EXPECT_TRUE(mInput.IsButtonTriggered(SDL_CONTROLLER_BUTTON_A));
    // Set to non-default values so that Reset has something to clear.
    mInput.mWheel = 2.0f;
    mInput.mbCapsLock = true;
    mInput.Reset();
    EXPECT_FALSE(mInput.mButtonCurrent[SDL_CONTROLLER_BUTTON_A]);
    EXPECT_FALSE(mInput.IsButtonTriggered(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(mInput.mWheel, 0.0f);
    EXPECT_FALSE(mInput.mbCapsLock);
}

TEST_F(InputHandlerTest, WheelLastsOneFrame)
{
    // The wheel is set after Update because Update zeroes it; the value lasts until the next frame
    // begins.
    Frame([&] { mInput.mWheel = 1.0f; });
    EXPECT_EQ(mInput.mWheel, 1.0f);
    Frame([] {});
    EXPECT_EQ(mInput.mWheel, 0.0f);
}

TEST_F(InputHandlerTest, MouseMapsToTheViewport)
{
    mInput.SetMousePosition(1200, 225);
    EXPECT_EQ(mInput.mMousePixelX, 1200);
    EXPECT_EQ(mInput.mMousePixelY, 225);
    // The origin is the window centre (800, 450) with y pointing up: 1200 - 800 = 400 and 450 -
    // 225 = 225. Dividing by the half size gives 400 / 800 = 0.5 and 225 / 450 = 0.5.
    EXPECT_FLOAT_EQ(mInput.mMouseX, 400.0f);
    EXPECT_FLOAT_EQ(mInput.mMouseY, 225.0f);
    EXPECT_EQ(mInput.GetMouseNormalized(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(mInput.IsMouseInViewport());
}

TEST_F(InputHandlerTest, ViewportBorderIsInsideAndSideBarsOutside)
{
    (*GameClass::GetInstance())->mWindow->SetSize(2400, 900); // 1600 x 900 letterbox, 400 px bars
    mInput.SetMousePosition(2000, 450);                       // right edge of the letterbox
    // The letterbox covers x 400 to 2000 with its centre at 1200, so (2000 - 1200) / 800 = 1.0,
    // and the border itself still counts as inside.
    EXPECT_FLOAT_EQ(mInput.GetMouseNormalized().x, 1.0f);
    EXPECT_TRUE(mInput.IsMouseInViewport());
    mInput.SetMousePosition(2100, 450); // on the right bar
    EXPECT_FALSE(mInput.IsMouseInViewport());
    mInput.SetMousePosition(300, 450); // on the left bar
    EXPECT_FALSE(mInput.IsMouseInViewport());
}

TEST_F(InputHandlerTest, WorldPositionGoesThroughTheCameraMatrix)
{
    // A camera at (100, -50) showing 1920 x 1080 world units: x' = 960 nx + 100, y' = 540 ny - 50.
    Mat4 ndcToWorld = Mat4::Translation(Vec3{100.0f, -50.0f, 0.0f}) * Mat4::Scale(Vec3{960.0f, 540.0f, 1.0f});
    // This pixel normalizes to (0.5, 0.5). The scale applies before the translation, giving 960 *
    // 0.5 + 100 = 580 and 540 * 0.5 - 50 = 220.
    mInput.SetMousePosition(1200, 225);
    const Vec2 world = mInput.GetMouseWorldPosition(ndcToWorld);
    EXPECT_FLOAT_EQ(world.x, 580.0f);
    EXPECT_FLOAT_EQ(world.y, 220.0f);
}
} // namespace
