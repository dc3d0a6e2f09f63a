/*
 * Checks how the event hub delivers collisions by object id and events by type. Logic components
 * subscribe under their owner's id in ListenerMap, and NotifyCollision calls them; Dispatch looks
 * up EventTypeMap by the type name of the event. The hub is one shared instance, so the fixture
 * clears it before and after a test. Several tests change the maps between or during deliveries,
 * which is where remembered look-ups and loops over the lists could go stale.
 */
#include "EventHub.h"

#include "Event.h"
#include "GameObject.h"
#include "common/TestComponents.h"

#include <gtest/gtest.h>

namespace
{
// A made-up address that serves as a recognisable value. The handlers here store or ignore the
// pointer, and it must not be dereferenced.
auto* const kColliderA = reinterpret_cast<BoxCollider*>(0x10);

struct EventHubTest : testing::Test
{
    void SetUp() override { EventHub::Get().Clear(); }
    void TearDown() override { EventHub::Get().Clear(); }
    EventHub& hub = EventHub::Get();
    unsigned Id(const GameObject& o) { return static_cast<unsigned>(o.mId); }
};

// Counts events; may run an action while it is called.
struct RecordingListener : Listener
{
    // The count goes up before the action runs, so it already includes the current call when the
    // action changes the hub.
    void OnEvent(Event*) override
    {
        ++mCalls;
        if (mAction)
            mAction();
    }
    int mCalls = 0;
    std::function<void()> mAction;
};

struct EchoLogic : THeaderOnly<EchoLogic, ILogic>
{
    void Update() override {}
    // mOrder is not checked for null, so a test has to set it before a collision can arrive.
    void OnCollision(BoxCollider*) override { mOrder->push_back(2); }
    std::vector<int>* mOrder = nullptr;
};
} // namespace

TEST_F(EventHubTest, SubscribersHearEachContactInOrderUntilOneShutsDown)
{
    GameObject object;
    auto* first = static_cast<ProbeLogic*>(object.AttachComponent(new ProbeLogic()));
    auto* second = static_cast<EchoLogic*>(object.AttachComponent(new EchoLogic()));
    std::vector<int> order;
    first->mOnCollision = [&](ProbeLogic*) { order.push_back(1); };
    second->mOrder = &order;
    // Subscribed in the reverse of the order of attachment, so the expected {2, 1} shows that
    // delivery follows subscription.
    second->SubscribeToCollisions();
    first->SubscribeToCollisions();
    RecordingListener plain;
    hub.Subscribe(Id(object), &plain);

    hub.NotifyCollision(Id(object), kColliderA);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(first->mCollisions, std::vector<BoxCollider*>{kColliderA});
    EXPECT_EQ(plain.mCalls, 0) << "only logic components hear collisions";

    // Shutting down one logic component erases the whole id, silencing both.
    second->Shutdown();
    EXPECT_EQ(hub.ListenerMap.count(Id(object)), 0u);
    hub.NotifyCollision(Id(object), kColliderA);
    EXPECT_EQ(order.size(), 2u);
}

// The hub remembers its last look-ups; every change to the map since must still be heard.
TEST_F(EventHubTest, RememberedLookupsFollowEveryChangeToTheMap)
{
    GameObject object;
    auto* probe = static_cast<ProbeLogic*>(object.AttachComponent(new ProbeLogic()));
    const unsigned id = Id(object);
    hub.NotifyCollision(id, kColliderA); // remembered as having no listener
    probe->SubscribeToCollisions();
    hub.NotifyCollision(id, kColliderA);
    EXPECT_EQ(probe->mCollisions.size(), 1u) << "subscribed after a look-up";
    // An id that shares the memory's slot does not stand for this one.
    hub.NotifyCollision(id + 4096u, kColliderA);
    // A look-up for the other id has just taken the shared slot. If its empty answer were used for
    // this id, the count would stay at 1.
    hub.NotifyCollision(id, kColliderA);
    EXPECT_EQ(probe->mCollisions.size(), 2u);
    hub.Unsubscribe(id);
    hub.NotifyCollision(id, kColliderA);
    EXPECT_EQ(probe->mCollisions.size(), 2u) << "unsubscribed";
    EXPECT_EQ(hub.ListenerMap.count(id), 1u) << "the look-up left an empty entry again";
    // Subscribed again so that Clear has something to remove; the count staying at 2 then shows
    // that Clear also drops the remembered answer.
    probe->SubscribeToCollisions();
    hub.Clear();
    hub.NotifyCollision(id, kColliderA);
    EXPECT_EQ(probe->mCollisions.size(), 2u) << "cleared";
    probe->SubscribeToCollisions();
    hub.NotifyCollision(id, kColliderA);
    EXPECT_EQ(probe->mCollisions.size(), 3u);
}

TEST_F(EventHubTest, LookupsLeaveEmptyEntriesAndDispatchAddsNone)
{
    // No object has subscribed under this id. The look-up itself creates the entry, so a count of
    // 1 does not mean that somebody listens.
    hub.NotifyCollision(4242u, kColliderA);
    ASSERT_EQ(hub.ListenerMap.count(4242u), 1u);
    EXPECT_TRUE(hub.ListenerMap[4242u].empty());

    CollisionEvent event;
    hub.Dispatch(&event);
    EXPECT_TRUE(hub.EventTypeMap.empty());

    RecordingListener listener;
    // The key is the type name of the event's class, so the CollisionEvent reaches the listener
    // and the plain Event sent after it does not: mCalls ends at 1.
    hub.EventTypeMap[typeid(CollisionEvent).name()].push_back(&listener);
    hub.Dispatch(&event);
    Event plain;
    hub.Dispatch(&plain);
    EXPECT_EQ(listener.mCalls, 1);
}

TEST_F(EventHubTest, HandlersMayChangeTheVectorsTheyAreCalledFrom)
{
    // A collision handler destroys its sibling listener of the same id and subscribes a new one.
    GameObject a;
    GameObject b;
    auto* killer = static_cast<ProbeLogic*>(a.AttachComponent(new ProbeLogic()));
    auto* victim = static_cast<SpeedLogic*>(a.AttachComponent(new SpeedLogic()));
    killer->SubscribeToCollisions();
    victim->SubscribeToCollisions();
    auto* late = static_cast<ProbeLogic*>(b.AttachComponent(new ProbeLogic()));
    killer->mOnCollision = [&](ProbeLogic*)
    {
        a.RemoveComponent(victim); // its destructor erases a's whole entry
        // Adding 64 entries makes the list outgrow its storage while the delivery is still under
        // way, so a loop that kept an iterator or reference into it would break.
        for (int i = 0; i < 64; ++i)
            hub.Subscribe(static_cast<unsigned>(a.mId), late);
    };
    hub.NotifyCollision(static_cast<unsigned>(a.mId), kColliderA);
    EXPECT_EQ(killer->mCollisions.size(), 1u);
    EXPECT_TRUE(late->mCollisions.empty()) << "listeners added during a delivery wait for the next one";

    // Dispatch: a listener that clears the map and destroys a later listener.
    RecordingListener first;
    auto* second = new RecordingListener();
    const char* type = typeid(CollisionEvent).name();
    hub.EventTypeMap[type] = {&first, second};
    // The first listener removes the very list it is called from and frees the next listener in
    // it. Dispatch must therefore notice that the second one is gone before calling it.
    first.mAction = [&]()
    {
        hub.EventTypeMap.erase(type);
        delete second;
    };
    CollisionEvent event;
    hub.Dispatch(&event);
    EXPECT_EQ(first.mCalls, 1);
}

TEST_F(EventHubTest, DestroyingAfterClearIsHarmless)
{
    auto* object = new GameObject();
    auto* logic = static_cast<ProbeLogic*>(object->AttachComponent(new ProbeLogic()));
    logic->SubscribeToCollisions();
    hub.Clear();
    // The destructor unsubscribes an id the hub no longer knows. The empty map afterwards shows
    // that this does not create a fresh entry.
    delete object;
    EXPECT_TRUE(hub.ListenerMap.empty());
}
