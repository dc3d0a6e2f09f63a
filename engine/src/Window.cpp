/*
 * Keeps the window size, the letterbox and the UI's display size in step. Each new size passes
 * through Record; ToggleFullscreen and Resize reach it by way of SetSize, which also asks SDL for
 * the size.
 */
#include "Window.h"

#include <SDL.h>
#include <algorithm>
#include <imgui.h>

void Window::SetSize(int width, int height)
{
    if (mHandle != nullptr)
        SDL_SetWindowSize(mHandle, width, height);
    Record(width, height);
}

void Window::OnResized(int width, int height)
{
    // Record divides by both sides, so an empty size is dropped and the last one stays.
    if (width <= 0 || height <= 0)
        return;
    Record(width, height);
    if (ImGui::GetCurrentContext() != nullptr)
        ImGui::GetIO().DisplaySize = ImVec2(mWidth, mHeight);
}

void Window::Record(int width, int height)
{
    mWidth = static_cast<float>(width);
    mHeight = static_cast<float>(height);
    // The tighter axis sets the scale: 1600 x 1200 gives s = min(0.833, 1.111), a 1600 x 900
    // letterbox, mScaleX 1 and mScaleY 0.75.
    const float s = std::min(mWidth / 1920.0f, mHeight / 1080.0f);
    mScaleX = s * 1920.0f / mWidth;
    mScaleY = s * 1080.0f / mHeight;
    mLetterbox.mPos = Vec2(0.0f, 0.0f);
    mLetterbox.mDimensions = Vec2(s * 1920.0f, s * 1080.0f);
}

void Window::ToggleFullscreen()
{
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    if (!mbFullScreen)
    {
        mSavedWidth = mWidth;
        mSavedHeight = mHeight;
        SetSize(desktop.w, desktop.h);
    }
    if (mHandle != nullptr)
        SDL_SetWindowFullscreen(mHandle, mbFullScreen ? 0 : SDL_WINDOW_FULLSCREEN);
    if (mbFullScreen)
    {
        if (mSavedWidth == 0.0f && mSavedHeight == 0.0f)
            SetSize(desktop.w, desktop.h);
        else
            SetSize(static_cast<int>(mSavedWidth), static_cast<int>(mSavedHeight));
        if (mHandle != nullptr)
            SDL_SetWindowPosition(mHandle, 20, 30);
    }
    // Flipped last, since the steps above test the mode being left.
    mbFullScreen = !mbFullScreen;
}

void Window::Resize(int width, int height)
{
    if (mbFullScreen)
        ToggleFullscreen();
    // Comes after the toggle, which would otherwise put the saved size back.
    SetSize(width, height);
    if (ImGui::GetCurrentContext() != nullptr)
        ImGui::GetIO().DisplaySize = ImVec2(mWidth, mHeight);
}
