#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Event;
class Listener;
class BoxCollider;

// The two global listener maps. Logic components subscribe under their owner's id in Initialize and are
// unsubscribed (the whole id) by their Shutdown and destructor; both maps are cleared when a level ends.
class EventHub
{
public:
    using ListenerVector = std::vector<Listener*>;

    // Lives from first use until process exit, so the collision system may keep its address.
    static EventHub& Get();

    // Appends the listener under the id, creating the entry when needed; twice subscribed, twice called.
    void Subscribe(unsigned ownerId, Listener* listener);
    // Erases the id with every listener filed under it; an absent id is harmless.
    void Unsubscribe(unsigned ownerId);

    // Calls OnCollision(other) on every logic component filed under the id, in subscription order. The
    // look-up leaves an empty entry for an id that had none.
    void NotifyCollision(unsigned ownerId, BoxCollider* other)
    {
        // Most owners have no listener and were looked up in a frame before: nothing to call.
        if (!KnownEmpty(ownerId))
            NotifyListeners(ownerId, other);
    }
    // Calls OnEvent on the listeners filed under the event's raw type name; adds no entry.
    void Dispatch(Event* event);
    // Empties EventTypeMap, then ListenerMap.
    void Clear();

    // Keyed by the raw run-time type name of the event class.
    std::map<std::string, ListenerVector, std::less<>> EventTypeMap;
    // Hashed: every contact of a frame looks its two owners up here. Listeners join and leave it only
    // through Subscribe, Unsubscribe and Clear, which the look-ups' memory relies on.
    std::unordered_map<unsigned, ListenerVector> ListenerMap;

private:
    EventHub() = default;
    // ListenerMap[id], remembered: the contacts of a frame mostly look up the owners of the frame before,
    // and most owners have no listener. An entry's vector stays where it is until the id is erased; any
    // change to the map makes every memory stale.
    const ListenerVector& ListenersOf(unsigned ownerId);
    struct Remembered
    {
        unsigned mId = 0;
        unsigned long long mChanges = 0;
        ListenerVector* mListeners = nullptr;
        bool mbEmpty = true;
    };
    static constexpr std::size_t kRemembered = 4096;
    std::vector<Remembered> mRemembered;
    // Whether the id's look-up is remembered, still valid, and found no listener.
    bool KnownEmpty(unsigned ownerId) const
    {
        if (mRemembered.empty())
            return false;
        const Remembered& memory = mRemembered[ownerId & (kRemembered - 1)];
        return memory.mbEmpty && memory.mId == ownerId && memory.mChanges == mChanges;
    }
    void NotifyListeners(unsigned ownerId, BoxCollider* other);
    // Counts the changes to ListenerMap; a memory made before the last one is not used.
    unsigned long long mChanges = 1;
    // Handlers may subscribe, unsubscribe or destroy listeners while a delivery runs: deliveries walk a
    // snapshot and skip listeners that left the live vector meanwhile. Snapshots are reused per nesting depth
    // so steady-state delivery does not allocate.
    ListenerVector& TakeSnapshot(const ListenerVector& live);
    std::vector<ListenerVector> mSnapshots;
    size_t mDepth = 0;
    template <typename Lookup, typename Call>
    void Deliver(const ListenerVector& live, Lookup lookup, Call call);
};
