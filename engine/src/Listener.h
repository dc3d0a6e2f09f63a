#pragma once

class Event;

// Receives events from the event hub; logic components are listeners.
class Listener
{
public:
    virtual ~Listener() = default;
    virtual void OnEvent(Event* event) = 0;
};
