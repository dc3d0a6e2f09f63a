#pragma once

#include "graphics/Viewport.h"

struct SDL_Window;

// The SDL window, its GL context and the letterbox that fits the 1920 x 1080 reference picture into it.
class Window
{
public:
    // Records the size, resizes the SDL window and recomputes the letterbox.
    void SetSize(int width, int height);
    // The window took this size (the window manager, or the answer to SetSize): records it and recomputes
    // the letterbox, without asking SDL for a size again.
    void OnResized(int width, int height);
    // Desktop-size full screen <-> the saved windowed size.
    void ToggleFullscreen();
    // Leaves full screen when needed, then sets a windowed size.
    void Resize(int width, int height);

    SDL_Window* mHandle = nullptr;
    void* mContext = nullptr; // SDL_GLContext
    bool mbFullScreen = false;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mSavedWidth = 0.0f;
    float mSavedHeight = 0.0f;
    float mScaleX = 0.0f;
    float mScaleY = 0.0f;
    Viewport mLetterbox;

private:
    void Record(int width, int height);
};
