#include "LogicManager.h"

#include "ILogic.h"
#include "Singleton.h"

#include <algorithm>
#include <iostream>

LogicManager** LogicManager::GetInstance()
{
    return SingletonAddress<LogicManager>();
}

TypeNode* LogicManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<LogicManager>().c_str(), TypeName<ISystem>().c_str());
}

LogicManager::~LogicManager()
{
    for (ILogic* logic : mUpdateList)
        if (logic != nullptr)
            logic->mbInLogicList = false;
}

bool LogicManager::Initialize()
{
    for (ILogic* logic : mUpdateList)
        if (logic != nullptr)
            logic->Initialize();
    return true;
}

void LogicManager::Update()
{
    // A nested call (a component driving the manager) must not sweep under the outer pass.
    const bool outer = !mbUpdating;
    mbUpdating = true;
    // The next entry is read after each call, so components built during the pass run in it too.
    for (auto it = mUpdateList.begin(); it != mUpdateList.end(); ++it)
    {
        ILogic* logic = *it;
        if (logic != nullptr && logic->mbEnabled)
            logic->Update();
    }
    if (outer)
    {
        mbUpdating = false;
        Sweep();
    }
}

void LogicManager::Shutdown()
{
    Sweep();
    while (!mUpdateList.empty())
    {
        ILogic* logic = mUpdateList.back();
        // Leave the list first: a Shutdown that destroys the component must not find it here.
        mUpdateList.pop_back();
        if (logic == nullptr)
        {
            --mDeadCount;
            continue;
        }
        logic->mbInLogicList = false;
        logic->Shutdown();
    }
    std::cerr << "Logic Component Count on manager shutdown: " << mUpdateList.size() << std::endl;
}

bool LogicManager::Contains(const ILogic* logic) const
{
    return logic != nullptr && std::find(mUpdateList.begin(), mUpdateList.end(), logic) != mUpdateList.end();
}

void LogicManager::Add(ILogic* logic)
{
    logic->mLogicEntry = mUpdateList.insert(mUpdateList.end(), logic);
    logic->mbInLogicList = true;
}

void LogicManager::Remove(ILogic* logic)
{
    logic->mbInLogicList = false;
    if (mbUpdating)
    {
        // The pass may stand on this node: keep it, emptied, until the sweep.
        *logic->mLogicEntry = nullptr;
        ++mDeadCount;
    }
    else
    {
        mUpdateList.erase(logic->mLogicEntry);
    }
}

void LogicManager::Sweep()
{
    if (mDeadCount == 0)
        return;
    mUpdateList.remove(nullptr);
    mDeadCount = 0;
}
