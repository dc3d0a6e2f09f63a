// A level file, loaded the way the game loads it from its working copy.
#include "FuzzSupport.h"
#include "LevelFuzzing.h"
#include "serializer/Serializer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SpaceList* list = fuzz::BeginLevel();
    fuzz::WriteFile("../Resources/CurrentGame/Fuzz.json", data, size);
    (*Serializer::GetInstance())->LoadLevel("Fuzz", list);
    fuzz::EndLevel(list);
    return 0;
}
