#pragma once

// The check of a neighbour that the game's data must provide (an object by name, a sibling component): when
// it is missing, the expression is reported on the error stream in the form of the engine's assertion, and
// the caller skips what needed it. There is no assertion box: a level with a missing or damaged file must go
// on running for whoever plays it.
//
//   if (!GAME_CHECK(mSprite != nullptr))
//       return;

// Receives the report's text; the default writes it to the error stream.
using MissingReporter = void (*)(const char* text);
// Installs a reporter (null restores the default) and returns the previous one.
MissingReporter SetMissingReporter(MissingReporter reporter);
void ReportMissing(const char* expression, const char* file, int line);
// found, after reporting the expression when it is false.
inline bool CheckFound(bool found, const char* expression, const char* file, int line)
{
    if (!found)
        ReportMissing(expression, file, line);
    return found;
}

#define GAME_CHECK(expression) CheckFound(static_cast<bool>(expression), #expression, __FILE__, __LINE__)
