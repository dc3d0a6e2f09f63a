// The resource list files: the paths they name and the kind each path is imported as.
#include "resourcemanager/ActualResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& path : ActualResourceManager::ReadList(in, "..//Resources//"))
        ActualResourceManager::GetResourceType(path);
    return 0;
}
