#pragma once

#include "common/Process.h"
#include "common/ScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A grey picture of the game window, read from a PNG.
struct GreyPicture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<int> mGrey;

    int At(int x, int y) const { return mGrey[static_cast<size_t>(y) * mWidth + x]; }
    // Mean grey of a rectangle given in fractions of the picture.
    int Mean(float x0, float y0, float x1, float y1) const;
};

// Empty when the file cannot be read.
GreyPicture LoadGreyPicture(const std::string& path);

// The real executable on a scratch copy of the shipped Resources, on an X server of its own (so no other
// test's window covers it or takes its keys), with its screen grabs and key presses.
class GameOnScratchTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game on the shipped world and focuses its window once it has one.
    void StartGame();
    // SIGTERM, and the game exits cleanly.
    void StopGame();

    std::string X(const std::string& command) const;
    GreyPicture Shot(const std::string& name) const;
    // A key held as a player would tap or hold it.
    void Hold(const char* key, double seconds) const;
    // What the game wrote on its error stream.
    std::string GameErrors() const;

    ScratchDir mRoot;
    std::unique_ptr<Process> mServer;
    std::unique_ptr<Process> mGame;
    std::string mDisplay;
    std::string mWindow;
};
