#pragma once

#include <cstdint>
#include <vector>

class GameObject;

// A reference to a GameObject that outlives frames safely: a slot of the object registry and the slot's
// generation. The registry bumps the generation when the object is marked for destruction and again when it
// is deleted, so a stale handle resolves to null in O(1) and never to a later object in the same slot.
//
//   ObjectHandle target = enemy->GetHandle();   // store this, never the pointer
//   if (Health* health = target.Get<Health>())  // null once the enemy is destroyed or pending destruction
//       health->Hit(1);
struct ObjectHandle
{
    uint32_t mIndex = 0;
    // 0 never names a live object: a default handle is the null handle.
    uint32_t mGeneration = 0;

    // The object, or null once it is destroyed or pending destruction.
    GameObject* Get() const;
    // The object's first component that is a T (its class or a derived one), or null.
    template <typename T> T* Get() const;

    bool IsNull() const { return mGeneration == 0; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle& other) const = default;
};

// The one table handles resolve through. Objects take a slot when their handle is first asked for and give
// it back when deleted; freed slots are reused with a higher generation. Main thread only.
class ObjectRegistry
{
public:
    // Not null, yet never resolves: no slot has this index.
    static constexpr ObjectHandle kNeverLive{UINT32_MAX, 1};

    static GameObject* Resolve(ObjectHandle handle)
    {
        const std::vector<Slot>& slots = Slots();
        if (handle.mIndex >= slots.size())
            return nullptr;
        const Slot& slot = slots[handle.mIndex];
        return slot.mGeneration == handle.mGeneration ? slot.mObject : nullptr;
    }

    // A new slot for object; its handle resolves to it.
    static ObjectHandle Add(GameObject* object);
    // Invalidates every handle of the slot while the object itself still lives (pending destruction).
    static void Invalidate(ObjectHandle handle);
    // Invalidates the slot of object (taken with handle) and makes it free for another object.
    static void Remove(ObjectHandle handle, const GameObject* object);
    // Slots in use (for tests and benchmarks).
    static size_t LiveCount();

private:
    struct Slot
    {
        GameObject* mObject = nullptr;
        uint32_t mGeneration = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

inline GameObject* ObjectHandle::Get() const
{
    return ObjectRegistry::Resolve(*this);
}
