/*
 * Delivers collisions to the listeners filed under an owner id, and other events to those filed
 * under the event's exact class. Both routes end in Deliver, which walks a copy of the list so
 * that handlers may change the lists or dispatch again. Subscribe, Unsubscribe and Clear raise
 * mChanges, which makes the list pointers remembered by ListenersOf stale.
 */
#include "EventHub.h"

#include "Event.h"
#include "ILogic.h"
#include "Listener.h"

#include <algorithm>
#include <typeinfo>

EventHub& EventHub::Get()
{
    static EventHub hub;
    return hub;
}

void EventHub::Subscribe(unsigned ownerId, Listener* listener)
{
    ListenerMap[ownerId].push_back(listener);
    ++mChanges;
}

void EventHub::Unsubscribe(unsigned ownerId)
{
    ListenerMap.erase(ownerId);
    ++mChanges;
}

const EventHub::ListenerVector& EventHub::ListenersOf(unsigned ownerId)
{
    static const ListenerVector kNone;
    if (mRemembered.empty())
        mRemembered.resize(kRemembered);
    // Ids with equal low bits share a slot, so the id is compared as well as the change count.
    Remembered& memory = mRemembered[ownerId & (kRemembered - 1)];
    if (memory.mChanges != mChanges || memory.mId != ownerId)
    {
        ListenerVector& listeners = ListenerMap[ownerId];
        memory = {ownerId, mChanges, &listeners, listeners.empty()};
    }
    // An empty entry need not be touched again; it stays in the map, as the look-up leaves it.
    return memory.mbEmpty ? kNone : *memory.mListeners;
}

EventHub::ListenerVector& EventHub::TakeSnapshot(const ListenerVector& live)
{
    if (mSnapshots.size() <= mDepth)
        mSnapshots.resize(mDepth + 1);
    ListenerVector& snapshot = mSnapshots[mDepth];
    snapshot.assign(live.begin(), live.end());
    return snapshot;
}

template <typename Lookup, typename Call>
void EventHub::Deliver(const ListenerVector& live, Lookup lookup, Call call)
{
    if (live.empty())
        return;
    // Index, not reference: nested deliveries may grow mSnapshots.
    const size_t depth = mDepth;
    // A handler that dispatches again during depth 0 copies into slot 1, so the outer list in slot
    // 0 stays intact.
    TakeSnapshot(live);
    ++mDepth;
    for (size_t i = 0; i < mSnapshots[depth].size(); ++i)
    {
        Listener* listener = mSnapshots[depth][i];
        // A handler may have unsubscribed or destroyed it: only listeners still filed are called.
        const ListenerVector* current = lookup();
        // With A, B and C copied, if A's handler takes B off the list, B is skipped and C still
        // runs. A listener added meanwhile waits for the next delivery.
        if (current == nullptr || std::find(current->begin(), current->end(), listener) == current->end())
            continue;
        call(listener);
    }
    --mDepth;
}

void EventHub::NotifyListeners(unsigned ownerId, BoxCollider* other)
{
    const ListenerVector& live = ListenersOf(ownerId);
    Deliver(
        live,
        [this, ownerId]() -> const ListenerVector*
        {
            // Uses find, since ListenersOf would file an empty entry again for an owner just
            // removed.
            auto it = ListenerMap.find(ownerId);
            return it == ListenerMap.end() ? nullptr : &it->second;
        },
        [other](Listener* listener)
        {
            if (auto* logic = dynamic_cast<ILogic*>(listener))
                logic->OnCollision(other);
        });
}

void EventHub::Dispatch(Event* event)
{
    if (event == nullptr)
        return;
    const char* type = typeid(*event).name();
    auto it = EventTypeMap.find(std::string_view(type));
    if (it == EventTypeMap.end())
        return;
    Deliver(
        it->second,
        [this, type]() -> const ListenerVector*
        {
            auto found = EventTypeMap.find(std::string_view(type));
            return found == EventTypeMap.end() ? nullptr : &found->second;
        },
        [event](Listener* listener) { listener->OnEvent(event); });
}

void EventHub::Clear()
{
    EventTypeMap.clear();
    ListenerMap.clear();
    // Without this, ListenersOf could follow a remembered pointer into the map just emptied.
    ++mChanges;
}
