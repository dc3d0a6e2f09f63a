// The configuration file, line by line.
#include "Config.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initializer runs once per process, so the keys are registered on the first input,
    // before any line is read.
    static const bool registered = (Config::RegisterKeys(), true);
    (void)registered;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Config::ReadLines(in);
    return 0;
}
