#include "platform/os/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

std::string SingleInstance::LockPath(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path folder;
    if (runtime != nullptr && runtime[0] != '\0')
        folder = runtime;
    else
    {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = "/tmp";
    }
    return (folder / name).string();
}

SingleInstance::SingleInstance(const std::string& name)
{
    const std::string path = LockPath(name);
    // The temporary folder is shared: never follow a link planted there.
    mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mFd < 0)
    {
        // Without a lock file we cannot tell; running twice is better than never running.
        std::cerr << "Could not open the instance lock " << path << ": " << std::strerror(errno) << std::endl;
        mbFirst = true;
        return;
    }
    int result;
    do
        result = ::flock(mFd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    mbFirst = result == 0;
}

SingleInstance::~SingleInstance()
{
    if (mFd >= 0)
        ::close(mFd);
}
