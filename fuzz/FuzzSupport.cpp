/*
 * Gives a fuzz process its own temporary directory tree as working directory and puts input bytes
 * into files there, so EnterScratchTree has to run before WriteFile gets a relative path.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz
{
void EnterScratchTree()
{
    static bool entered = false;
    if (entered)
        return;
    entered = true;
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "tarkel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const fs::path root(pattern);
    fs::create_directories(root / "run");
    fs::create_directories(root / "Resources" / "CurrentGame");
    fs::current_path(root / "run");
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace fuzz
