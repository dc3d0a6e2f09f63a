#pragma once

#include <string>

// Whole-file reads for every reader of the game's files. Whatever stands at a path where a file is expected
// (a folder, a FIFO, a device), the read never blocks and never throws: only a regular file is read.
enum class FileStatus
{
    Ok,
    Missing, // nothing at the path: callers treat it as the empty result, silently
    Refused, // something that is not a readable regular file; reason says what
};

// The file's bytes into out.
FileStatus ReadFileBytes(const std::string& path, std::string& out, std::string& reason);
// Without reading: for libraries that open the file themselves and would block on a FIFO.
FileStatus CheckRegularFile(const std::string& path, std::string& reason);

// As above, with a refusal written to the error stream as "<path>: <reason>"; true only for Ok.
bool ReadFileOrReport(const std::string& path, std::string& out);
bool IsRegularFileOrReport(const std::string& path);
