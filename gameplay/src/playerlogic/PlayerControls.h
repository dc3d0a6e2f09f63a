#pragma once

// The hero's controls, read from the input state of this frame and the previous one. A held input is down
// now; a pressed input is down now and was up in the previous frame.

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

namespace controls
{
// Controller buttons by SDL game-controller number; the hero and the menus read the same ones.
constexpr int kButtonA = SDL_CONTROLLER_BUTTON_A;
constexpr int kButtonB = SDL_CONTROLLER_BUTTON_B;
constexpr int kButtonX = SDL_CONTROLLER_BUTTON_X;
constexpr int kButtonY = SDL_CONTROLLER_BUTTON_Y;
constexpr int kButtonStart = SDL_CONTROLLER_BUTTON_START;
constexpr int kButtonLeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
constexpr int kButtonRightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
constexpr int kPadUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr int kPadDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr int kPadLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr int kPadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;

bool KeyHeld(SDL_Keycode key);
bool KeyPressed(SDL_Keycode key);
bool ButtonHeld(int button);
bool ButtonPressed(int button);
} // namespace controls
