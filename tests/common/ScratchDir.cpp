/*
 * Gives tests temporary files that clean up after themselves: a unique folder, a scoped change of
 * working directory, and PNG images with predictable pixels. A ScopedWorkingDir inside a
 * ScratchDir should end first, so that the process has left the folder before it is removed.
 */
#include "common/ScratchDir.h"

#include <cstdlib>
#include <fstream>
#include <stb_image_write.h>
#include <vector>

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X characters in place, hence the writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarkel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        mPath = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!mPath.empty())
        std::filesystem::remove_all(mPath, error);
}

std::string ScratchDir::WriteText(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = mPath / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& dir)
    : mPrevious(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir()
{
    std::error_code error;
    std::filesystem::current_path(mPrevious, error);
}

unsigned char TestPngByte(int i, int c)
{
    // Values wrap at 256: i = 40, c = 3 gives 430, stored as 174.
    return static_cast<unsigned char>(i * 7 + c * 50);
}

void WriteTestPng(const std::string& path, int width, int height, int channels)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels);
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < channels; ++c)
            pixels[static_cast<std::size_t>(i) * channels + c] = TestPngByte(i, c);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
}
