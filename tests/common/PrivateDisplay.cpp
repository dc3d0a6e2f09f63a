/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and runs
 * shell tools against it. Run puts the display in front of each command; window lookup, key
 * presses and screenshots all go through it. The destructor stops the server and removes the
 * screenshot file.
 */
#include "common/PrivateDisplay.h"

#include "common/Process.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    mPid = fork();
    if (mPid == 0)
    {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The write end of the pipe stays open across exec, so the server can be told its
        // descriptor number.
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a server that dies gives end of file here instead of a
    // wait until the timeout.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // The 20 second limit applies to each byte. Output of "99" and a newline gives the name ":99".
    while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        mName = ":" + number;
    mShotPath = "/tmp/tarkel-display-" + std::to_string(getpid()) + "-" + number + ".ppm";
}

PrivateDisplay::~PrivateDisplay()
{
    if (mPid > 0)
    {
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    std::remove(mShotPath.c_str());
}

std::string PrivateDisplay::Run(const std::string& command) const
{
    return RunCommand("DISPLAY=" + mName + " " + command);
}

std::string PrivateDisplay::WindowOf(pid_t pid) const
{
    std::istringstream ids(
        Run("xdotool search --pid " + std::to_string(pid) + " --name '^Tarkel$' 2>/dev/null"));
    std::string id;
    ids >> id;
    return id;
}

void PrivateDisplay::Tap(const std::string& window, const std::string& key, double seconds) const
{
    // One xdotool call does the whole chain, so the hold time excludes process start-up.
    Run("xdotool windowfocus --sync " + window + " keydown " + key + " sleep " + std::to_string(seconds) +
        " keyup " + key);
}

PrivateDisplay::Picture PrivateDisplay::Grab(const std::string& window) const
{
    Picture picture;
    Run("import -window " + window + " -depth 8 ppm:" + mShotPath + " 2>/dev/null");
    std::ifstream in(mShotPath, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.mWidth >> picture.mHeight >> maxValue;
    // Skips exactly one whitespace byte after the header; skipping more could swallow pixel data.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || picture.mWidth <= 0 || picture.mHeight <= 0)
        return Picture();
    // Three bytes per pixel: 1920 x 1080 needs 6220800.
    picture.mRgb.resize(static_cast<size_t>(picture.mWidth) * picture.mHeight * 3);
    in.read(reinterpret_cast<char*>(picture.mRgb.data()), static_cast<std::streamsize>(picture.mRgb.size()));
    if (!in)
        return Picture();
    return picture;
}
