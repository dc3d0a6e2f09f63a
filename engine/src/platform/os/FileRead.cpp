/*
 * Checks that a path leads to a regular file and reads it whole. CheckRegularFile asks by path,
 * while ReadFileBytes asks through the descriptor it has opened; both let FromStat judge the type.
 * The two OrReport functions wrap them, print a refusal and reduce the status to a bool.
 */
#include "platform/os/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// Sets the reason and yields the status in one expression. Ok and Missing leave the reason as it
// was.
FileStatus Refuse(std::string& reason, const std::string& why)
{
    reason = why;
    return FileStatus::Refused;
}

FileStatus FromStat(const struct stat& info, std::string& reason)
{
    if (!S_ISREG(info.st_mode))
        return Refuse(reason, std::string("not a regular file (") + KindOf(info.st_mode) + ")");
    return FileStatus::Ok;
}
} // namespace

FileStatus CheckRegularFile(const std::string& path, std::string& reason)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file passes.
    if (stat(path.c_str(), &info) != 0)
    {
        // ENOTDIR means a parent in the path is not a folder, as in "a.txt/b", so nothing can
        // exist there.
        if (errno == ENOENT || errno == ENOTDIR)
            return FileStatus::Missing;
        return Refuse(reason, std::strerror(errno));
    }
    return FromStat(info, reason);
}

FileStatus ReadFileBytes(const std::string& path, std::string& out, std::string& reason)
{
    out.clear();
    // Non-blocking, so a FIFO without a writer cannot hold the open; the type is then read from the handle
    // itself, so nothing can be swapped in between a check and the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileStatus::Missing;
        return Refuse(reason, std::strerror(errno));
    }
    struct stat info;
    FileStatus status = fstat(fd, &info) == 0 ? FromStat(info, reason) : Refuse(reason, std::strerror(errno));
    if (status == FileStatus::Ok)
    {
        // The size is only a first guess; the loop runs until read returns 0. With 10 bytes, the
        // first read can fill the buffer, which then grows to 4106; the next read returns 0 and
        // the final resize cuts it back to 10.
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        for (;;)
        {
            // A full buffer must grow before reading: a request for 0 bytes would return 0 and
            // pass for the end of the file.
            if (done == out.size())
                out.resize(out.size() + 4096); // a file that grew since fstat
            const ssize_t got = read(fd, out.data() + done, out.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
            {
                status = Refuse(reason, std::strerror(errno));
                break;
            }
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // A failed read drops the bytes already gathered, so the caller never gets part of a file.
        out.resize(status == FileStatus::Ok ? done : 0);
    }
    close(fd);
    return status;
}

bool ReadFileOrReport(const std::string& path, std::string& out)
{
    std::string reason;
    const FileStatus status = ReadFileBytes(path, out, reason);
    if (status == FileStatus::Refused)
        std::cerr << path << ": " << reason << "; skipped" << std::endl;
    return status == FileStatus::Ok;
}

bool IsRegularFileOrReport(const std::string& path)
{
    std::string reason;
    const FileStatus status = CheckRegularFile(path, reason);
    if (status == FileStatus::Refused)
        std::cerr << path << ": " << reason << "; skipped" << std::endl;
    return status == FileStatus::Ok;
}
