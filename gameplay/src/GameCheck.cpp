/*
 * Formats a failed check as one line of text and passes it to a replaceable reporter, which is
 * shared by the whole program.
 */
#include "GameCheck.h"

#include <iostream>
#include <string>

namespace
{
void WriteToErrorStream(const char* text)
{
    std::cerr << text << std::endl;
}

// Never null: SetMissingReporter swaps null for the default, so ReportMissing can call it
// unchecked.
MissingReporter gReporter = &WriteToErrorStream;
} // namespace

MissingReporter SetMissingReporter(MissingReporter reporter)
{
    const MissingReporter previous = gReporter;
    gReporter = reporter != nullptr ? reporter : &WriteToErrorStream;
    return previous;
}

void ReportMissing(const char* expression, const char* file, int line)
{
    // Keeps what follows the last slash of either kind: "src/logic/A.cpp" gives "A.cpp".
    const char* name = file;
    for (const char* c = file; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    const std::string text = std::string(" Expression : ") + expression + ", Failed in file: " + name +
                             " at line: " + std::to_string(line);
    gReporter(text.c_str());
}
