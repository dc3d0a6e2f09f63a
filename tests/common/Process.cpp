/*
 * Runs child programs for tests and collects their results. Process forks, redirects and execs,
 * then tracks the child by polling waitpid through Running, on which Signal, Wait and the
 * destructor all depend. The free functions read a file or a command's output whole.
 */
#include "common/Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

Process::Process(const std::string& exe, const std::string& workingDir, const std::vector<std::string>& env,
                 const std::string& stdoutPath, const std::string& stderrPath)
{
    mPid = fork();
    if (mPid != 0)
        return;
    // The folder changes first, so relative output and program paths are resolved from workingDir.
    if (chdir(workingDir.c_str()) != 0)
        _exit(126);
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0)
        _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // putenv keeps the pointer rather than a copy; the strings in env stay alive until exec
    // replaces the process.
    for (const std::string& entry : env)
        putenv(const_cast<char*>(entry.c_str()));
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

Process::~Process()
{
    if (mPid > 0 && Running())
    {
        kill(mPid, SIGKILL);
        Wait(5.0);
    }
}

bool Process::Running()
{
    if (mbDone || mPid <= 0)
        return false;
    // A successful waitpid reaps the child and frees its pid, so mbDone remembers the end and the
    // pid is not waited on or signalled again.
    if (waitpid(mPid, &mStatus, WNOHANG) == mPid)
        mbDone = true;
    return !mbDone;
}

void Process::Signal(int signal)
{
    if (Running())
        kill(mPid, signal);
}

int Process::Wait(double seconds)
{
    WaitFor(seconds, [&] { return !Running(); });
    if (!mbDone)
        return -1;
    // An exit code of 3 returns 3; a child ended by a signal falls through to -2.
    if (WIFEXITED(mStatus))
        return WEXITSTATUS(mStatus);
    return -2;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    std::size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    pclose(pipe);
    return output;
}
