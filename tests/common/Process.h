#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A child process started in a folder of its choosing, with extra environment variables and its standard
// output and error sent to files. The destructor kills a child that is still running.
class Process
{
public:
    Process(const std::string& exe, const std::string& workingDir, const std::vector<std::string>& env,
            const std::string& stdoutPath, const std::string& stderrPath);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return mPid; }
    bool Running();
    void Signal(int signal);
    // The exit code, or -1 when the child did not exit normally within the time; -2 when it was signalled.
    int Wait(double seconds);

private:
    pid_t mPid = -1;
    bool mbDone = false;
    int mStatus = 0;
};

// Polls until the predicate holds or the time runs out.
template <typename Predicate> bool WaitFor(double seconds, Predicate predicate);

std::string ReadWholeFile(const std::string& path);
// Runs a shell command and returns what it printed.
std::string RunCommand(const std::string& command);

#include <chrono>
#include <thread>

template <typename Predicate> bool WaitFor(double seconds, Predicate predicate)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return predicate();
}
