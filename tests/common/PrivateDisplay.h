#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of its own (Xvfb) for an end-to-end test that types and looks: keyboard focus and the pictures
// then belong to this test alone, whatever else runs beside it.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False when the server did not start.
    bool Ok() const { return !mName.empty(); }
    // ":<number>", for DISPLAY.
    const std::string& Name() const { return mName; }
    // Runs a shell command on this display and returns what it printed.
    std::string Run(const std::string& command) const;

    // The id of the top-level window titled "Tarkel" that a process owns, or "".
    std::string WindowOf(pid_t pid) const;
    // Holds a key (an X key name such as "Down" or "Return") down for a while, as a player taps it.
    void Tap(const std::string& window, const std::string& key, double seconds = 0.15) const;

    struct Picture
    {
        int mWidth = 0;
        int mHeight = 0;
        std::vector<unsigned char> mRgb;
    };
    // What the window shows now; empty when it cannot be read.
    Picture Grab(const std::string& window) const;

private:
    pid_t mPid = -1;
    std::string mName;
    std::string mShotPath;
};
