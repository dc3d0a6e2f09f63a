#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Runs the test body with the working directory changed, restoring it afterwards.
class ScopedCurrentDir
{
public:
    explicit ScopedCurrentDir(const std::string& path);
    ~ScopedCurrentDir();

private:
    std::string mPrevious;
};
