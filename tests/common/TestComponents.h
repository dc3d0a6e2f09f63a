#pragma once

// Small component types for the object-model tests.

#include "Factory.h"
#include "IComp.h"
#include "ILogic.h"
#include "serializer/JsonRead.h"

#include <functional>
#include <nlohmann/json.hpp>

// A plain component with one field and counters of its life-cycle calls.
class ValueComp : public TComp<ValueComp, IComp>
{
public:
    void Initialize() override { ++mInitialized; }
    void Shutdown() override { ++mShutdowns; }
    void FromJson(const nlohmann::json& record) override { mValue = ReadInt(record, "mValue"); }
    void ToJson(nlohmann::json& record) override
    {
        WriteTypeTag(record);
        record["mValue"] = mValue;
    }
    void CopyFrom(IComp* other) override { mValue = static_cast<ValueComp*>(other)->mValue; }
    bool Equals(IComp* other) override
    {
        auto* o = dynamic_cast<ValueComp*>(other);
        return o != nullptr && o->mValue == mValue;
    }

    int mValue = 0;
    int mInitialized = 0;
    int mShutdowns = 0;
};

class OtherComp : public THeaderOnly<OtherComp, IComp>
{
};

class ThirdComp : public THeaderOnly<ThirdComp, IComp>
{
};

class FourthComp : public THeaderOnly<FourthComp, IComp>
{
};

// A type without a copy.
class NoCopyComp : public THeaderOnly<NoCopyComp, IComp>
{
public:
    IComp* Clone() override { return nullptr; }
};

// A base and a derived type, to check that the type test is one-sided.
class BaseBox : public THeaderOnly<BaseBox, IComp>
{
};
class DerivedBox : public TComp<DerivedBox, BaseBox, IComp>
{
};

// A logic component whose Update runs a test-supplied action.
class ProbeLogic : public THeaderOnly<ProbeLogic, ILogic>
{
public:
    void Update() override
    {
        ++mUpdates;
        if (mOnUpdate)
            mOnUpdate(this);
    }
    void Shutdown() override
    {
        ++mShutdowns;
        ILogic::Shutdown();
    }
    void OnCollision(BoxCollider* other) override
    {
        mCollisions.push_back(other);
        if (mOnCollision)
            mOnCollision(this);
    }

    int mUpdates = 0;
    int mShutdowns = 0;
    std::vector<BoxCollider*> mCollisions;
    std::function<void(ProbeLogic*)> mOnUpdate;
    std::function<void(ProbeLogic*)> mOnCollision;
};

// A second logic type; its record must carry "mSpeed" as a number.
class SpeedLogic : public TComp<SpeedLogic, ILogic>
{
public:
    void Update() override {}
    void FromJson(const nlohmann::json& record) override { mSpeed = ReadFloat(record, "mSpeed"); }
    void ToJson(nlohmann::json& record) override
    {
        WriteTypeTag(record);
        record["mSpeed"] = static_cast<double>(mSpeed);
    }
    bool Equals(IComp* other) override { return IsSameType(other); }

    float mSpeed = 0.0f;
};

// Registers the test types once; the Factory keeps the first creator of a name.
inline Factory& TestFactory()
{
    Factory& factory = **Factory::GetInstance();
    factory.Register<ValueComp>();
    factory.Register<OtherComp>();
    factory.Register<ThirdComp>();
    factory.Register<FourthComp>();
    factory.Register<NoCopyComp>();
    factory.Register<ProbeLogic>();
    factory.Register<SpeedLogic>();
    return factory;
}
