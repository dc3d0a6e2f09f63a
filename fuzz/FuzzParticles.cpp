// One particle system record, read as a level's object reader reads a component: a JSON error drops the
// half-read system; a read system is written back, and what it writes must read again.
#include "FuzzSupport.h"
#include "graphics/particles/ParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace
{
// Null when the record raises the library's error, as the object reader then deletes the component.
ParticleSystem* Read(const nlohmann::json& record)
{
    auto* system = new ParticleSystem();
    try
    {
        system->FromJson(record);
    }
    catch (const nlohmann::json::exception&)
    {
        delete system;
        return nullptr;
    }
    return system;
}

void Release(ParticleSystem* system)
{
    system->Shutdown();
    delete system;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchTree();
    const nlohmann::json record = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (record.is_discarded())
        return 0;
    ParticleSystem* system = Read(record);
    if (system == nullptr)
        return 0;
    nlohmann::json written;
    system->ToJson(written);
    Release(system);
    ParticleSystem* again = Read(written);
    if (again == nullptr)
        std::abort(); // the writer's own record must read back
    Release(again);
    return 0;
}
