#include "serializer/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace
{
int gFailures = 0;
} // namespace

bool WriteFileAtomic(const std::string& path, const std::string& text)
{
    // rename() would replace a read-only file too; a protected target is the user's choice to keep.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
    {
        std::cerr << "Could not write " << path << ": " << std::strerror(errno) << std::endl;
        ++gFailures;
        return false;
    }
    // The process id keeps two writers of one target from sharing a temporary.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr)
    {
        std::cerr << "Could not write " << path << ": " << std::strerror(errno) << std::endl;
        ++gFailures;
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    int error = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        std::remove(temp.c_str());
        std::cerr << "Could not write " << path << ": " << std::strerror(error) << std::endl;
        ++gFailures;
    }
    return ok;
}

bool WriteJsonAtomic(const std::string& path, const nlohmann::json& json)
{
    std::string text;
    try
    {
        text = json.dump(4);
    }
    catch (const nlohmann::json::exception& error)
    {
        // Invalid UTF-8 in a string: nothing is written rather than half a file.
        std::cerr << "Could not write " << path << ": " << error.what() << std::endl;
        ++gFailures;
        return false;
    }
    text += '\n';
    return WriteFileAtomic(path, text);
}

int AtomicWriteFailureCount()
{
    return gFailures;
}

bool IsAtomicWriteTemporary(const std::string& fileName)
{
    const size_t mark = fileName.rfind(".tmp");
    if (mark == std::string::npos || mark + 4 == fileName.size())
        return false;
    for (size_t i = mark + 4; i < fileName.size(); ++i)
        if (fileName[i] < '0' || fileName[i] > '9')
            return false;
    return true;
}
