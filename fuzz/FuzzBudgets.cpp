// The skeleton budgets file: read, written back and read again, so the writer's output reads as the same
// table.
#include "Config.h"
#include "FuzzSupport.h"
#include "graphics/spinecomp/SpineDataSaver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchTree();
    // Made with no path, so construction reads nothing; never destroyed, so exit writes nothing.
    static SpineDataSaver* const saver = []
    {
        SPINE_DATA.clear();
        return new SpineDataSaver();
    }();
    SPINE_DATA = "../Resources/SpineData.json";
    fuzz::WriteFile(SPINE_DATA, data, size);
    saver->Load();
    const auto table = saver->mData;
    saver->Save();
    saver->Load();
    if (saver->mData != table)
        std::abort();
    return 0;
}
