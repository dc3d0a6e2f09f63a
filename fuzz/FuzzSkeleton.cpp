// Skeleton JSON, read against the shipped hero atlas so region and mesh attachments resolve.
#include "FuzzSupport.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<skel::Atlas> atlas = []
    {
        auto loaded = skel::Atlas::Load(TARKEL_SOURCE_DIR "/Resources/Spine/Zodor/Zodor.atlas", nullptr);
        if (!loaded)
            std::abort();
        return loaded;
    }();
    skel::SkeletonJson reader(*atlas);
    auto skeleton = reader.ReadSkeletonData(fuzz::Text(data, size), "fuzz.json");
    return 0;
}
