#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a text file below the folder (parents created) and returns its full path.
    std::string WriteText(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path mPath;
};

// Changes the working directory for its lifetime.
class ScopedWorkingDir
{
public:
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();

private:
    std::filesystem::path mPrevious;
};

// Writes a PNG of width x height with the given channel count; pixel i of channel c holds (i * 7 + c * 50).
void WriteTestPng(const std::string& path, int width, int height, int channels);
// The byte WriteTestPng stores for pixel index i, channel c.
unsigned char TestPngByte(int i, int c);
