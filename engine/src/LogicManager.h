#pragma once

#include "ISystem.h"

#include <cstddef>
#include <list>

class ILogic;

// Runs the per-frame Update of every enabled logic component, in order of construction. Components join in
// their constructor and leave in their destructor; one destroyed during the pass is marked dead in place and
// swept after it, so the pass never follows or compares a freed component.
class LogicManager : public ISystem
{
public:
    static LogicManager** GetInstance();

    TypeNode* RegisterType() override;
    ~LogicManager() override;
    bool Initialize() override;
    void Update() override;
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return this; }
    // Shuts every listed component down, last constructed first, and forgets them (they are not deleted).
    virtual void Shutdown();

    // Live components, dead entries of a running pass excluded.
    size_t Count() const { return mUpdateList.size() - mDeadCount; }
    bool Contains(const ILogic* logic) const;

private:
    friend class ILogic;
    LogicManager() = default;
    template <typename T> friend T** SingletonAddress();

    void Add(ILogic* logic);
    void Remove(ILogic* logic);
    void Sweep();

    // Null entries are components destroyed during the current pass.
    std::list<ILogic*> mUpdateList;
    size_t mDeadCount = 0;
    bool mbUpdating = false;
};
