/*
 * Ties a logic component's lifetime to LogicManager's update list and to the event hub, where
 * subscriptions are filed under the owner's id. The list flag and iterator are written by
 * LogicManager's Add and Remove; the methods here only test the flag before calling them.
 */
#include "ILogic.h"

#include "EventHub.h"
#include "GameObject.h"
#include "LogicManager.h"

// Add only stores the pointer; the derived part is not built yet, so no virtual call may reach it
// from here.
ILogic::ILogic()
{
    (*LogicManager::GetInstance())->Add(this);
}

ILogic::ILogic(const ILogic& other) : IComp(other), Listener() {}

ILogic& ILogic::operator=(const ILogic& other)
{
    // Membership in LogicManager belongs to the object, not to its value.
    IComp::operator=(other);
    return *this;
}

ILogic::~ILogic()
{
    // The owner's id is read here, so a non-null owner must still be alive.
    if (mOwner != nullptr)
        EventHub::Get().Unsubscribe(static_cast<unsigned>(mOwner->mId));
    // LogicManager's destructor clears this flag, so a component that outlives it does not call
    // back.
    if (mbInLogicList)
        (*LogicManager::GetInstance())->Remove(this);
}

void ILogic::LeaveLogicPass()
{
    if (mbInLogicList)
        (*LogicManager::GetInstance())->Remove(this);
}

void ILogic::JoinLogicPass()
{
    // A second Add would overwrite mLogicEntry and leave the first node beyond Remove's reach.
    // Rejoining appends, so the component then updates last.
    if (!mbInLogicList)
        (*LogicManager::GetInstance())->Add(this);
}

TypeNode* ILogic::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<ILogic>().c_str(), TypeName<IComp>().c_str());
}

TypeNode* ILogic::RegisterType()
{
    return StaticRegisterType();
}

void ILogic::Shutdown()
{
    if (mOwner != nullptr)
        EventHub::Get().Unsubscribe(static_cast<unsigned>(mOwner->mId));
}

bool ILogic::Edit()
{
    // A logic type with fields shows them under its own name; one without is the bare header.
    if (GetFieldTable() != nullptr)
        return IComp::Edit();
    const HeaderState header = BeginEditHeader("LogicComponent");
    if (header == HeaderState::Open)
        EndEditHeader();
    return header == HeaderState::RemoveRequested;
}

void ILogic::OnCollision(BoxCollider*) {}

void ILogic::SubscribeToCollisions()
{
    if (mOwner != nullptr)
        EventHub::Get().Subscribe(static_cast<unsigned>(mOwner->mId), this);
}
