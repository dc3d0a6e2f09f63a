#pragma once

// Small state classes for the state-machine tests: they log their hooks, count live instances and run an
// optional script in each hook.

#include "TimeManager.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace probe
{
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The log since the last call.
inline std::vector<std::string> TakeLog()
{
    std::vector<std::string> taken;
    taken.swap(Log());
    return taken;
}

inline int& Live()
{
    static int live = 0;
    return live;
}
} // namespace probe

template <typename Self> class ProbeBase : public State
{
public:
    explicit ProbeBase(const char* name) : State(name) { ++probe::Live(); }
    ProbeBase(const ProbeBase& other)
        : State(other), mSpeed(other.mSpeed), mOnEnter(other.mOnEnter), mOnExit(other.mOnExit),
          mOnUpdate(other.mOnUpdate)
    {
        ++probe::Live();
    }
    ~ProbeBase() override { --probe::Live(); }

    TypeNode* RegisterType() override { return RegisterStateType<Self>(); }
    void OnEnter() override
    {
        probe::Log().push_back(mName + ".enter");
        if (mOnEnter)
            mOnEnter(*this);
    }
    void OnExit() override
    {
        probe::Log().push_back(mName + ".exit");
        if (mOnExit)
            mOnExit(*this);
    }
    void OnUpdate() override
    {
        probe::Log().push_back(mName + ".update");
        if (mOnUpdate)
            mOnUpdate(*this);
    }
    void FromJson(const nlohmann::json& value) override
    {
        if (value.contains("mSpeed"))
            mSpeed = value["mSpeed"].get<float>();
    }
    void ToJson(nlohmann::json& value) override { value["mSpeed"] = mSpeed; }
    State* Clone() override { return new Self(static_cast<const Self&>(*this)); }

    float mSpeed = 1.0f;
    std::function<void(State&)> mOnEnter;
    std::function<void(State&)> mOnExit;
    std::function<void(State&)> mOnUpdate;
};

class ProbeIdle : public ProbeBase<ProbeIdle>
{
    using ProbeBase::ProbeBase;
};
class ProbeRun : public ProbeBase<ProbeRun>
{
    using ProbeBase::ProbeBase;
};
class ProbeAttack : public ProbeBase<ProbeAttack>
{
    using ProbeBase::ProbeBase;
};
// A state whose Clone misbehaves and gives no copy.
class ProbeFrozen : public ProbeBase<ProbeFrozen>
{
    using ProbeBase::ProbeBase;

public:
    State* Clone() override { return nullptr; }
};
// Created from JSON but not offered by the editor.
class ProbeHidden : public ProbeBase<ProbeHidden>
{
    using ProbeBase::ProbeBase;
};

namespace probe
{
// Registration is global and keeps the first entry, so every fixture may call this.
inline void RegisterStates()
{
    StateManager::RegisterState<ProbeIdle>();
    StateManager::RegisterState<ProbeRun>();
    StateManager::AddStateName("ProbeNameOnly");
    StateManager::RegisterState<ProbeAttack>();
    StateManager::RegisterState<ProbeFrozen>();
    StateManager::RegisterState<ProbeHidden>(false);
}

// A state of class T named after its class, added to the machine.
template <typename T> T* Add(StateMachine* machine)
{
    auto* state = new T(TypeName<T>().c_str());
    if (!machine->AddState(state))
    {
        delete state;
        return nullptr;
    }
    return static_cast<T*>(state);
}

inline void SetFrameTime(double seconds)
{
    (*TimeManager::GetInstance())->mDeltaTime = seconds;
}
} // namespace probe
