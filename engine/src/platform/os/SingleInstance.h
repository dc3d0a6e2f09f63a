#pragma once

#include <string>

// One running copy of the game per user: an exclusive flock on a lock file in the user's runtime folder
// (XDG_RUNTIME_DIR, else the temporary folder). The kernel drops the lock with the process, so a crashed
// game never blocks the next start.
class SingleInstance
{
public:
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the lock.
    bool IsFirst() const { return mbFirst; }

    static std::string LockPath(const std::string& name);

private:
    int mFd = -1;
    bool mbFirst = false;
};
