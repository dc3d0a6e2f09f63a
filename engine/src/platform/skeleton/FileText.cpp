#include "platform/skeleton/FileText.h"

#include "platform/os/FileRead.h"

namespace skel
{

std::optional<std::string> ReadFileText(const std::string& path)
{
    // Never blocks on a FIFO nor throws on a folder; the callers say which file could not be read.
    std::string text;
    std::string reason;
    if (ReadFileBytes(path, text, reason) != FileStatus::Ok)
    {
        return std::nullopt;
    }
    return text;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
    {
        return name;
    }
    const char last = dir.back();
    return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

} // namespace skel
