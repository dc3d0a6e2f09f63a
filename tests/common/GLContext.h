#pragma once

// Shared fixture of the GL tests (tests/**/*GLTest.cpp, run under Xvfb).
//
//   class SpriteGLTest : public GLTest {};
//   TEST_F(SpriteGLTest, DrawsTinted)
//   {
//       FrameBuffer target;
//       target.Bind(64, 64);            // draw into an off-screen target: a hidden window's own
//       ...                             // framebuffer may hold no pixels
//       RGBA8 p = GLContext::ReadPixel(32, 32);
//       EXPECT_TRUE(p.Near({255, 0, 0, 255}));
//   }
//
// One hidden SDL window with an OpenGL 3.3 core context (double buffered, 24-bit depth, 8-bit stencil) is
// made on first use and kept current for the rest of the test program; GLTest::SetUp resets the state that
// tests commonly change, so tests do not see each other's leftovers.

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

struct RGBA8
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const RGBA8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Every channel within tolerance of the other's (software rasterisers round differently).
    bool Near(const RGBA8& o, int tolerance = 2) const;
};
std::ostream& operator<<(std::ostream& out, const RGBA8& p);

class GLContext
{
public:
    // Creates the window and context on the first call; false (with Error()) when that failed.
    static bool Ensure();
    static const std::string& Error();

    // Width and height of the hidden window.
    static constexpr int kWindowWidth = 320;
    static constexpr int kWindowHeight = 240;

    // glReadPixels of the bound read framebuffer as RGBA8, bottom row first (OpenGL's order).
    static std::vector<RGBA8> ReadPixels(int x, int y, int width, int height);
    static RGBA8 ReadPixel(int x, int y);

    // Binds framebuffer 0, no program, no vertex array or texture; disables blend, depth, stencil and scissor
    // tests; viewport of the whole window; drains pending GL errors.
    static void ResetState();

    // Finishes the context's work and deletes it with its window, so SDL_Quit never closes the display
    // under a live context (Mesa's rasteriser threads can hang there). The next Ensure makes a new one.
    static void Release();
};

// Base fixture: fails the test when no context can be made, otherwise resets the GL state first.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
};
