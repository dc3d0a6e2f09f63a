// A cell file of a gridded space, streamed in as the camera comes near.
#include "FuzzSupport.h"
#include "LevelFuzzing.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SpaceList* list = fuzz::BeginLevel();
    auto* space = new Space("MainArea");
    list->mSpaces.push_back(space);
    const char* path = "../Resources/CurrentGame/Grids/Fuzz/MainArea/0_0.json";
    fuzz::WriteFile(path, data, size);
    std::vector<GameObject*> loaded;
    (*SpacePartitioning::GetInstance())->LoadCell(space, path, loaded);
    fuzz::EndLevel(list);
    return 0;
}
