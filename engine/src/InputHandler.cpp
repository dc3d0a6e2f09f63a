/*
 * Turns SDL input into per-frame state and answers queries by comparing the current state with the
 * previous one. Update must run before the frame's events are fed in: it copies current to
 * previous and empties the wheel and text, after which the setters change only the current side.
 * The mouse goes from window pixels to centre-relative, then normalised, then world coordinates,
 * using the window's size and scale.
 */
#include "InputHandler.h"

#include "GameClass.h"
#include "Window.h"
#include "math/Mat4.h"

#include <SDL.h>
#include <cstring>

namespace
{
// Must list the same buttons as IsTrackedButton: one accepted there but absent here would never
// roll into the previous state and would count as triggered on every frame it is held.
constexpr int kTrackedButtons[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14};
}

const Mat4& (*InputHandler::sNDCToWorld)() = nullptr;

int InputHandler::KeySlot(SDL_Keycode code)
{
    // The keypad codes 1 to 9 are consecutive with 0 after 9, hence its own case. Keypad 3 gives
    // '1' + 2, the slot of '3'.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return '1' + (code - SDLK_KP_1);
    if (code == SDLK_KP_0)
        return '0';
    if (code == SDLK_CAPSLOCK)
        return 2;
    // SDL sets bit 30 on keys without a character and keeps the scancode below it; clearing it
    // puts the right arrow, scancode 79, in slot 79.
    const int slot = static_cast<int>(static_cast<unsigned>(code) & ~(1u << 30));
    return slot < kKeyCount ? slot : -1;
}

bool InputHandler::IsTrackedButton(int button)
{
    return (button >= 0 && button <= 3) || (button >= 6 && button <= 14);
}

// Clearing both frames means a key held across the reset reports no release. Mouse position and
// stick values are kept.
void InputHandler::Reset()
{
    for (int i = 0; i < 3; ++i)
        mMouseCurrent[i] = mMousePrevious[i] = false;
    for (int i = 0; i < kKeyCount; ++i)
        mKeyCurrent[i] = mKeyPrevious[i] = false;
    for (int button : kTrackedButtons)
        mButtonCurrent[button] = mButtonPrevious[button] = false;
    mWheel = 0.0f;
    mbCapsLock = false;
    mText[0] = '\0';
    mTextLength = 0;
}

void InputHandler::Update()
{
    // Without a window under the mouse (tests, or the mouse outside) the position is the last one the event
    // pump saw.
    if (SDL_GetMouseFocus() != nullptr)
    {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        SetMousePosition(x, y);
    }
    // A key pressed this frame has current true and previous false; this copy makes both true next
    // frame, so it triggers once.
    for (int i = 0; i < 3; ++i)
        mMousePrevious[i] = mMouseCurrent[i];
    for (int i = 0; i < kKeyCount; ++i)
        mKeyPrevious[i] = mKeyCurrent[i];
    for (int button : kTrackedButtons)
        mButtonPrevious[button] = mButtonCurrent[button];
    mWheel = 0.0f;
    mText[0] = '\0';
    mTextLength = 0;
}

void InputHandler::AddText(const char* utf8)
{
    if (utf8 == nullptr)
        return;
    const int length = static_cast<int>(std::strlen(utf8));
    // One byte is kept for the terminator: with 120 bytes stored, 7 more fit and 8 are dropped.
    // Dropping the whole piece avoids cutting a UTF-8 sequence.
    if (mTextLength + length >= kTextCapacity)
        return;
    std::memcpy(mText + mTextLength, utf8, static_cast<size_t>(length) + 1);
    mTextLength += length;
}

void InputHandler::SetKey(SDL_Keycode code, bool pressed)
{
    const int slot = KeySlot(code);
    if (slot >= 0)
        mKeyCurrent[slot] = pressed;
}

void InputHandler::SetMouseButton(int button, bool pressed)
{
    if (button >= 1 && button <= 3)
        mMouseCurrent[button - 1] = pressed;
}

void InputHandler::SetControllerButton(const SDL_Event& event)
{
    // SDL_Event is a union, so cbutton has meaning only for these event types.
    if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP)
        return;
    if (IsTrackedButton(event.cbutton.button))
        mButtonCurrent[event.cbutton.button] = event.cbutton.state == SDL_PRESSED;
}

void InputHandler::SetMousePosition(int x, int y)
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    mMousePixelX = x;
    mMousePixelY = y;
    // In an 800 x 600 window, pixel (600, 150) becomes (200, 150): right of and above the centre.
    mMouseX = static_cast<float>(x) - window.mWidth / 2.0f;
    mMouseY = window.mHeight / 2.0f - static_cast<float>(y);
}

bool InputHandler::IsKeyTriggered(int slot) const
{
    return slot >= 0 && slot < kKeyCount && mKeyCurrent[slot] && !mKeyPrevious[slot];
}

bool InputHandler::IsKeyReleased(int slot) const
{
    return slot >= 0 && slot < kKeyCount && !mKeyCurrent[slot] && mKeyPrevious[slot];
}

bool InputHandler::IsButtonTriggered(int button)
{
    // The map's operator[] adds false for a button not seen before, so it reads as up; this is
    // also why the method is not const.
    const bool now = mButtonCurrent[button];
    return now && now != mButtonPrevious[button];
}

bool InputHandler::IsButtonReleased(int button)
{
    const bool now = mButtonCurrent[button];
    return !now && now != mButtonPrevious[button];
}

Vec2 InputHandler::GetMouseNormalized() const
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    // The scale is the letterbox's share of the window: x = 200 at width 800 and scale 0.5 gives
    // 200 / 0.5 / 400 = 1, its right edge. Size and scale must not be zero.
    return Vec2(mMouseX / window.mScaleX / (window.mWidth / 2.0f),
                mMouseY / window.mScaleY / (window.mHeight / 2.0f));
}

bool InputHandler::IsMouseInViewport() const
{
    const Vec2 n = GetMouseNormalized();
    return n.x >= -1.0f && n.x <= 1.0f && n.y >= -1.0f && n.y <= 1.0f;
}

Vec2 InputHandler::GetMouseWorldPosition(const Mat4& m) const
{
    const Vec2 n = GetMouseNormalized();
    // Treats the mouse as a point with z = 0 and w = 1, so the z column drops out and m[3] and
    // m[7] add the translation.
    return Vec2(m.m[0] * n.x + m.m[1] * n.y + m.m[3], m.m[4] * n.x + m.m[5] * n.y + m.m[7]);
}

Vec2 InputHandler::GetMouseWorldPosition() const
{
    if (sNDCToWorld == nullptr)
        return GetMouseNormalized();
    return GetMouseWorldPosition(sNDCToWorld());
}
