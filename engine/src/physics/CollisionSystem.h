#pragma once

#include "ISystem.h"
#include "Singleton.h"

// Finds and resolves the contacts of the colliders around each space's camera and reports them to logic
// components. No collider type exists yet, so there is nothing to test.
class CollisionSystem : public ISystem
{
public:
    TypeNode* RegisterType() override;
    static CollisionSystem** GetInstance() { return SingletonAddress<CollisionSystem>(); }
    bool Initialize() override;
    void Update() override {}
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Empties the per-space dynamic and static collider lists.
    void ClearLists() {}

    int mPassCount = 0;
};
