#pragma once

#include "Singleton.h"
#include "math/Vec2.h"

#include <SDL_keycode.h>
#include <map>

class ISystem;
struct Mat4;
union SDL_Event;

// Keyboard, mouse and controller state of this frame and the previous one. The event pump writes the
// current state; Update rolls it into the previous state once per frame before the pump.
class InputHandler
{
public:
    virtual ~InputHandler() = default;
    static InputHandler** GetInstance() { return SingletonAddress<InputHandler>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    static constexpr int kKeyCount = 256;

    // The slot of a key code, or -1 for keys that are not stored. Keypad digits share the digit slots;
    // Caps Lock uses slot 2, as its scancode would collide with the digit 9.
    static int KeySlot(SDL_Keycode code);
    // Controller buttons that are stored: A, B, X, Y and start to pad right (not back and guide).
    static bool IsTrackedButton(int button);

    void Reset();
    void Update();
    void SetKey(SDL_Keycode code, bool pressed);
    // Buttons 1 to 3 (left, middle, right); others are ignored.
    void SetMouseButton(int button, bool pressed);
    void SetControllerButton(const SDL_Event& event);
    // Window pixels (top-left origin, y down) -> the pixel and the centre-relative position.
    void SetMousePosition(int x, int y);
    // Appends typed text (UTF-8, from the system's text input); what does not fit this frame is dropped.
    void AddText(const char* utf8);

    bool IsKeyTriggered(int slot) const;
    bool IsKeyReleased(int slot) const;
    bool IsButtonTriggered(int button);
    bool IsButtonReleased(int button);
    bool IsMouseInViewport() const;
    // The mouse through a normalised-to-world matrix (row by row, as Mat4 stores it).
    Vec2 GetMouseWorldPosition(const Mat4& ndcToWorld) const;
    // The same through the camera system's matrix, once the camera installs sNDCToWorld.
    Vec2 GetMouseWorldPosition() const;
    // The mouse in the letterbox's normalised coordinates (-1 to 1 inside it).
    Vec2 GetMouseNormalized() const;

    // Set by the camera system; without it the world position is the normalised position.
    static const Mat4& (*sNDCToWorld)();

    bool mMouseCurrent[3] = {};
    bool mMousePrevious[3] = {};
    bool mKeyCurrent[kKeyCount] = {};
    bool mKeyPrevious[kKeyCount] = {};
    std::map<int, bool> mButtonCurrent;
    std::map<int, bool> mButtonPrevious;
    float mStickX = 0.0f;
    float mStickY = 0.0f;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    int mMousePixelX = 0;
    int mMousePixelY = 0;
    float mWheel = 0.0f;
    bool mbCapsLock = false;
    // The text typed this frame, zero-terminated; Update empties it. Only text input fills it, so keys
    // such as Home, F1 or Shift never type a character.
    static constexpr int kTextCapacity = 128;
    char mText[kTextCapacity] = {};
    int mTextLength = 0;
};
