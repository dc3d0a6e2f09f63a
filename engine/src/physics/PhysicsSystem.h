#pragma once

#include "ISystem.h"
#include "Singleton.h"

#include <map>
#include <vector>

class RigidBody;
class Space;

// Steps the rigid bodies of every space, space by space in pointer order, each list in joining order.
// The lists do not own the bodies.
class PhysicsSystem : public ISystem
{
public:
    TypeNode* RegisterType() override;
    static PhysicsSystem** GetInstance() { return SingletonAddress<PhysicsSystem>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    void Update() override;
    // Empties every space's body list and the map.
    virtual void Shutdown();

    // A body whose owner names no space is filed under null and still stepped.
    void AddBody(Space* space, RigidBody* body);
    void RemoveBody(Space* space, RigidBody* body);

    std::map<Space*, std::vector<RigidBody*>> mBodies;
};
