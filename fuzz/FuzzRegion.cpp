// A region file of an older level's space.
#include "FuzzSupport.h"
#include "LevelFuzzing.h"
#include "level/Region.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // BeginLevel has to come first: it changes into the scratch run folder, from which a relative
    // region path is then resolved.
    SpaceList* list = fuzz::BeginLevel();
    fuzz::WriteFile(Region::PathOf("Area", "MainArea"), data, size);
    (*Region::GetInstance())->Load("Area", "MainArea");
    fuzz::EndLevel(list);
    return 0;
}
