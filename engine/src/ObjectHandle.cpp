#include "ObjectHandle.h"

// Never destroyed, so objects deleted during static destruction still find the table.
std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots()
{
    static auto* slots = new std::vector<Slot>();
    return *slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots()
{
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

ObjectHandle ObjectRegistry::Add(GameObject* object)
{
    std::vector<Slot>& slots = Slots();
    std::vector<uint32_t>& free = FreeSlots();
    uint32_t index;
    if (!free.empty())
    {
        index = free.back();
        free.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].mObject = object;
    return {index, slots[index].mGeneration};
}

namespace
{
// Generation 0 is the null handle's, so the count skips it when it wraps.
uint32_t NextGeneration(uint32_t generation)
{
    ++generation;
    return generation == 0 ? 1 : generation;
}
} // namespace

void ObjectRegistry::Invalidate(ObjectHandle handle)
{
    std::vector<Slot>& slots = Slots();
    if (handle.mIndex < slots.size() && slots[handle.mIndex].mGeneration == handle.mGeneration)
        slots[handle.mIndex].mGeneration = NextGeneration(handle.mGeneration);
}

void ObjectRegistry::Remove(ObjectHandle handle, const GameObject* object)
{
    std::vector<Slot>& slots = Slots();
    // The generation may have moved on (pending destruction); the slot stays the object's until here.
    if (handle.IsNull() || handle.mIndex >= slots.size() || slots[handle.mIndex].mObject != object)
        return;
    Slot& slot = slots[handle.mIndex];
    slot.mObject = nullptr;
    slot.mGeneration = NextGeneration(slot.mGeneration);
    FreeSlots().push_back(handle.mIndex);
}

size_t ObjectRegistry::LiveCount()
{
    return Slots().size() - FreeSlots().size();
}
