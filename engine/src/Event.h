#pragma once

class BoxCollider;

// Base of dispatched events.
class Event
{
public:
    virtual ~Event() = default;
};

// The two colliders of one contact.
class CollisionEvent : public Event
{
public:
    CollisionEvent() = default;
    CollisionEvent(BoxCollider* a, BoxCollider* b) : mColliderA(a), mColliderB(b) {}

    BoxCollider* mColliderA = nullptr;
    BoxCollider* mColliderB = nullptr;
};
