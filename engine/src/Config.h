#pragma once

#include <iosfwd>
#include <map>
#include <string>

// The configuration flags, read once from "..//Resources//Config.txt" at start.
extern bool FAST_LOAD;
extern bool CHECK_GL_ERROR;
extern bool EDITOR;
extern bool LEAK_CHECKING;
extern bool DEBUG_LINES;
extern bool VSYNC;
extern bool FULL_SCREEN;
extern std::string STARTING_LEVEL;
extern std::string SPINE_DATA;

namespace Config
{
// Key -> flag, in byte order of the keys, which is the order the flags are echoed in.
std::map<std::string, bool*>& Keys();
void RegisterKeys();
// Reads the game's configuration file; a missing file keeps every value.
void Load();
void Load(const std::string& path);
// One line at a time: a line naming a flag key sets it to whether the line holds a "1" and echoes it.
void ReadLines(std::istream& in);
void ReadLine(std::string line);
} // namespace Config
