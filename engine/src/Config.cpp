/*
 * Holds the global flags and strings with their defaults and overwrites them from a text file.
 * Load fills the key table first, then splits the text into lines, and ReadLine looks for each
 * name anywhere in a line. When a name comes up twice, the later line wins. A file that cannot be
 * read leaves the values as they were.
 */
#include "Config.h"

#include "platform/os/FileRead.h"

#include <iostream>
#include <sstream>

bool FAST_LOAD = true;
bool CHECK_GL_ERROR = false;
bool EDITOR = true;
bool LEAK_CHECKING = false;
bool DEBUG_LINES = false;
bool VSYNC = true;
bool FULL_SCREEN = true;
std::string STARTING_LEVEL;
std::string SPINE_DATA;

namespace
{
// The text from two characters after the first "=", empty when the line has no "=" or too little after it.
std::string ValueAfterEquals(const std::string& line)
{
    const std::size_t equals = line.find('=');
    // In "A = b" the equals sign is at 2, so the value starts at 4, past the space. In "A =" that
    // 4 exceeds the size of 3, where substr would throw.
    if (equals == std::string::npos || equals + 2 > line.size())
        return std::string();
    return line.substr(equals + 2);
}
} // namespace

namespace Config
{
std::map<std::string, bool*>& Keys()
{
    static std::map<std::string, bool*> keys;
    return keys;
}

void RegisterKeys()
{
    auto& keys = Keys();
    keys["FAST_LOAD"] = &FAST_LOAD;
    keys["CHECK_GL_ERROR"] = &CHECK_GL_ERROR;
    keys["EDITOR"] = &EDITOR;
    keys["LEAK_CHECKING"] = &LEAK_CHECKING;
    keys["DEBUG_LINES"] = &DEBUG_LINES;
    keys["VSYNC"] = &VSYNC;
    keys["FULL_SCREEN"] = &FULL_SCREEN;
}

void ReadLine(std::string line)
{
    // Files edited on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.find("STARTING_LEVEL") != std::string::npos)
        STARTING_LEVEL = ValueAfterEquals(line);
    if (line.find("SPINE_DATA") != std::string::npos)
        SPINE_DATA = ValueAfterEquals(line);
    // With an empty table this loop does nothing, so RegisterKeys has to run before flags are
    // read. One line can set several flags.
    for (auto& [key, flag] : Keys())
    {
        if (line.find(key) == std::string::npos)
            continue;
        *flag = line.find('1') != std::string::npos;
        std::cerr << key << " has been set to " << (*flag ? "1" : "0") << std::endl;
    }
}

void ReadLines(std::istream& in)
{
    std::string line;
    while (std::getline(in, line))
        ReadLine(line);
}

void Load(const std::string& path)
{
    RegisterKeys();
    std::string text;
    std::string reason;
    const FileStatus status = ReadFileBytes(path, text, reason);
    if (status != FileStatus::Ok)
    {
        std::cerr << "Could not open " << path
                  << (status == FileStatus::Refused ? ": " + reason : std::string())
                  << "; the configuration keeps its defaults" << std::endl;
        return;
    }
    std::istringstream file(text);
    ReadLines(file);
}

void Load()
{
    Load("..//Resources//Config.txt");
}
} // namespace Config
