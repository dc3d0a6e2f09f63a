// An archetype file, bare or wrapped in {"GameObject": ...}.
#include "FuzzSupport.h"
#include "GameObject.h"
#include "LevelFuzzing.h"
#include "serializer/Serializer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SpaceList* list = fuzz::BeginLevel();
    fuzz::WriteFile("../Resources/Archetypes/Fuzz.json", data, size);
    {
        // The inner block ends the object's life before EndLevel receives the list. The name
        // passed to the load matches the file just written from the input.
        GameObject object;
        (*Serializer::GetInstance())->LoadArchetype("Fuzz", &object);
    }
    fuzz::EndLevel(list);
    return 0;
}
