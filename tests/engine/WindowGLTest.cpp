/*
 * Drives full-screen switching and resizing on a hidden 1600 by 900 window and checks the flag,
 * sizes and letterbox that result. The desktop size is read at set-up, since it depends on the
 * display. A toggle to full screen saves the current size, and the toggle back depends on it.
 */
#include "Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// A real SDL window under the X server, no GL context: full-screen switching and resizing.
class WindowGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_DisplayMode desktop{};
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
        mDesktopW = desktop.w;
        mDesktopH = desktop.h;
        mWindow.mHandle = SDL_CreateWindow("Tarkel", 0, 0, 1600, 900, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow.mHandle, nullptr) << SDL_GetError();
        // Creating the SDL window directly leaves the Window object without a size, and a toggle
        // would then have nothing useful to save.
        mWindow.SetSize(1600, 900);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so there may be no window yet.
        // SDL_Quit comes last because the window needs the video system.
        if (mWindow.mHandle != nullptr)
            SDL_DestroyWindow(mWindow.mHandle);
        SDL_Quit();
    }

    Window mWindow;
    int mDesktopW = 0;
    int mDesktopH = 0;
};

TEST_F(WindowGLTest, FullScreenAndBackRestoresTheSavedSize)
{
    mWindow.ToggleFullscreen();
    EXPECT_TRUE(mWindow.mbFullScreen);
    EXPECT_EQ(mWindow.mSavedWidth, 1600.0f);
    EXPECT_EQ(mWindow.mSavedHeight, 900.0f);
    EXPECT_EQ(mWindow.mWidth, static_cast<float>(mDesktopW));
    EXPECT_EQ(mWindow.mHeight, static_cast<float>(mDesktopH));
    mWindow.ToggleFullscreen();
    EXPECT_FALSE(mWindow.mbFullScreen);
    EXPECT_EQ(mWindow.mWidth, 1600.0f);
    EXPECT_EQ(mWindow.mHeight, 900.0f);
}

TEST_F(WindowGLTest, StartedFullScreenGoesWindowedAtTheDesktopSize)
{
    mWindow.mbFullScreen = true; // as FULL_SCREEN leaves it: no windowed size saved
    mWindow.SetSize(mDesktopW, mDesktopH);
    // With no saved size to return to, the desktop size is kept.
    mWindow.ToggleFullscreen();
    EXPECT_FALSE(mWindow.mbFullScreen);
    EXPECT_EQ(mWindow.mWidth, static_cast<float>(mDesktopW));
    EXPECT_EQ(mWindow.mHeight, static_cast<float>(mDesktopH));
}

TEST_F(WindowGLTest, ResizeFromFullScreenLeavesItFirst)
{
    mWindow.ToggleFullscreen();
    // The requested size wins over the saved 1600 by 900. It is 16:9 too, so the picture fills it.
    mWindow.Resize(1280, 720);
    EXPECT_FALSE(mWindow.mbFullScreen);
    EXPECT_EQ(mWindow.mWidth, 1280.0f);
    EXPECT_EQ(mWindow.mHeight, 720.0f);
    EXPECT_EQ(mWindow.mLetterbox.mDimensions, Vec2(1280.0f, 720.0f));
    EXPECT_FLOAT_EQ(mWindow.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(mWindow.mScaleY, 1.0f);
}
} // namespace
