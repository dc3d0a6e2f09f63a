// Skeleton atlas text.
#include "FuzzSupport.h"
#include "platform/skeleton/Atlas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto atlas = skel::Atlas::Parse(fuzz::Text(data, size), "dir", nullptr, "fuzz.atlas");
    // Parsing may yield no atlas, so the walk is guarded; looking up each parsed name runs
    // FindRegion on input-made names too.
    if (atlas)
        for (const skel::AtlasRegion& region : atlas->GetRegions())
            atlas->FindRegion(region.mName);
    return 0;
}
