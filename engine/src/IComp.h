#pragma once

#include "IBase.h"
#include "Property.h"
#include "TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>

class GameObject;

// Base of every component of a GameObject. The virtual operations keep this slot order:
// RegisterType, destructor, SetEnabled, Initialize, Update, Shutdown, Edit, OnEditorMove, DebugDraw, Clone,
// FromJson, ToJson, CopyFrom, IsSameType, Equals.
class IComp : public IBase
{
public:
    IComp() = default;
    // Same name, id, property map (pointing at the source's properties), owner and enabled flag.
    IComp(const IComp& other) = default;
    IComp& operator=(const IComp& other) = default;

    TypeNode* RegisterType() override;
    ~IComp() override = 0;
    virtual void SetEnabled(bool enabled) { mbEnabled = enabled; }
    virtual void Initialize() {}
    virtual void Update() {}
    virtual void Shutdown() {}
    // The editor's inspector section; true when something changed.
    virtual bool Edit() { return false; }
    virtual void OnEditorMove() {}
    virtual void DebugDraw() {}
    // A new copy owned by the caller, or null for types that cannot be copied.
    virtual IComp* Clone() = 0;
    virtual void FromJson(const nlohmann::json& record);
    virtual void ToJson(nlohmann::json& record);
    virtual void CopyFrom(IComp* other);
    // True when other's dynamic type is this class or derives from it.
    virtual bool IsSameType(IComp* other) = 0;
    virtual bool Equals(IComp* other) = 0;

    // Registration without an object, used by the Factory.
    static TypeNode* StaticRegisterType();

    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner) { mOwner = owner; }
    bool IsEnabled() const { return mbEnabled; }

    // Writes "_type" = the registered name into record, replacing any value there.
    void WriteTypeTag(nlohmann::json& record);

    // The inspector header: PushID and TreeNode with the label. Open: draw the fields, then EndEditHeader().
    // Closed: a 14 x 14 remove button sits at the window width minus 35. Removed: the button was pressed and
    // this component has been deleted by its owner; touch nothing of it.
    enum class HeaderState
    {
        Open,
        Closed,
        Removed
    };
    HeaderState BeginEditHeader(const char* label);
    static void EndEditHeader();

    PropertyMap mProperties;
    GameObject* mOwner = nullptr;
    bool mbEnabled = true;
};

// The common shape of a concrete component: registration under RegisteredBase (its C++ base unless the
// registry says otherwise), copy-construction Clone and the "is a T" type test.
//
//   class Sprite : public TComp<Sprite, renderable> { ... };
template <typename T, typename Base, typename RegisteredBase = Base> class TComp : public Base
{
public:
    using Base::Base;

    // Registering again would return the same node, so the first one is kept: saves write "_type" often.
    static TypeNode* StaticRegisterType()
    {
        static TypeNode* const node =
            TypeRegistry::Register(TypeName<T>().c_str(), TypeName<RegisteredBase>().c_str());
        return node;
    }
    TypeNode* RegisterType() override { return StaticRegisterType(); }
    IComp* Clone() override { return new T(static_cast<const T&>(*this)); }
    bool IsSameType(IComp* other) override { return dynamic_cast<T*>(other) != nullptr; }
};

// Types whose protocol is the header alone: the inspector shows the registered name and never reports a
// change, the record is {"_type": name}, nothing is read or copied, Equals is the type test.
template <typename T, typename Base, typename RegisteredBase = Base>
class THeaderOnly : public TComp<T, Base, RegisteredBase>
{
public:
    using TComp<T, Base, RegisteredBase>::TComp;

    bool Edit() override;
    void FromJson(const nlohmann::json&) override {}
    void ToJson(nlohmann::json& record) override { this->WriteTypeTag(record); }
    void CopyFrom(IComp*) override {}
    bool Equals(IComp* other) override { return this->IsSameType(other); }
};

template <typename T, typename Base, typename RegisteredBase>
bool THeaderOnly<T, Base, RegisteredBase>::Edit()
{
    // The name must outlive the call only until BeginEditHeader returns.
    const std::string label = TypeName<T>();
    if (this->BeginEditHeader(label.c_str()) == IComp::HeaderState::Open)
        IComp::EndEditHeader();
    return false;
}
