#pragma once

#include "IComp.h"
#include "Listener.h"

#include <list>

class BoxCollider;

// A component with per-frame logic. It joins LogicManager when constructed and leaves it when destroyed, so
// a copy made by Clone (copy-constructed) never joins and is never updated. OnCollision is the sixteenth
// virtual operation, after the fifteen of IComp.
class ILogic : public IComp, public Listener
{
public:
    // Updated by the logic manager.
    static constexpr ComponentCategory kCategory = ComponentCategory::Logic;
    ILogic();
    // The copy starts outside LogicManager and without subscriptions.
    ILogic(const ILogic& other);
    ILogic& operator=(const ILogic& other);

    TypeNode* RegisterType() override;
    ~ILogic() override;
    void Update() override = 0;
    // Ends the collision calls of every logic component of the owner (the whole id leaves ListenerMap).
    void Shutdown() override;
    bool Edit() override;
    virtual void OnCollision(BoxCollider* other);

    void OnEvent(Event*) override {}

    static TypeNode* StaticRegisterType();

    // Files this component's listener part under its owner's id; no-op without an owner.
    void SubscribeToCollisions();
    // Out of LogicManager's pass and back in: an object built ahead of being filed (a streamed cell's)
    // must not be updated before it is initialised. Each is a no-op when already out, or already in.
    void LeaveLogicPass();
    void JoinLogicPass();

private:
    friend class LogicManager;
    // Position in LogicManager's update list, valid while mbInLogicList is set.
    std::list<ILogic*>::iterator mLogicEntry;
    bool mbInLogicList = false;
};
