#pragma once

// The hero's controls, read from the input state of this frame and the previous one. A held input is down
// now; a pressed input is down now and was up in the previous frame.

#include <SDL_keycode.h>

namespace controls
{
// Controller buttons by SDL game-controller number.
constexpr int kButtonA = 0;
constexpr int kButtonB = 1;
constexpr int kButtonX = 2;
constexpr int kButtonY = 3;
constexpr int kButtonStart = 6;
constexpr int kButtonLeftShoulder = 9;
constexpr int kButtonRightShoulder = 10;

bool KeyHeld(SDL_Keycode key);
bool KeyPressed(SDL_Keycode key);
bool ButtonHeld(int button);
bool ButtonPressed(int button);
} // namespace controls
