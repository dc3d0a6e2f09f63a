#include "serializer/Serializer.h"

#include <filesystem>
#include <iostream>

namespace
{
const char* const kLevelsFolder = "../Resources/Levels";
const char* const kCurrentGameFolder = "../Resources/CurrentGame";

void CopyFolder(const char* from, const char* to)
{
    namespace fs = std::filesystem;
    try
    {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    catch (const fs::filesystem_error& error)
    {
        std::cerr << "Could not copy " << from << " to " << to << ": " << error.what() << std::endl;
    }
}
} // namespace

void Serializer::CopyLevelsToCurrentGame()
{
    CopyFolder(kLevelsFolder, kCurrentGameFolder);
}

void Serializer::CopyCurrentGameToLevels()
{
    CopyFolder(kCurrentGameFolder, kLevelsFolder);
}

void Serializer::RemoveCurrentGame()
{
    try
    {
        std::filesystem::remove_all(kCurrentGameFolder);
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        std::cerr << "Could not remove " << kCurrentGameFolder << ": " << error.what() << std::endl;
    }
}
