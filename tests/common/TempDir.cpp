/*
 * Makes uniquely named temporary folders and switches the working directory for a scope; failures
 * in setup throw, while errors in cleanup are dropped because a destructor must not throw.
 */
#include "common/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarkel-test-XXXXXX").string();
    // mkdtemp replaces the six X's in pattern's own buffer, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& path)
    : mPrevious(std::filesystem::current_path().string())
{
    std::filesystem::current_path(path);
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    std::error_code ignored;
    std::filesystem::current_path(mPrevious, ignored);
}
