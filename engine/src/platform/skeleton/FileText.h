#pragma once

#include <optional>
#include <string>

namespace skel
{

// Whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFileText(const std::string& path);

// Folder part of a path as the page and file names of a skeleton are resolved against it.
std::string FolderOf(const std::string& path);

// dir joined with name, adding a separator only where dir does not end in one.
std::string JoinPath(const std::string& dir, const std::string& name);

} // namespace skel
