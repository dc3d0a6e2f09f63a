#pragma once

#include "IBase.h"
#include "Property.h"
#include "TypeRegistry.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <unordered_map>
#include <vector>

class GameObject;
class IFieldTable;
struct FieldEditLog;

// The passes a component type joins, registered with the type: cells keep one list per category, and the
// systems gather those, so a type derived from a drawable (a game's own Sprite) is drawn with its base.
enum class ComponentCategory : unsigned char
{
    None,
    Drawable,
    Logic,
    Collider,
    Body,
    Sound,
    Camera,
};
inline constexpr size_t kComponentCategoryCount = 7;

// Base of every component of a GameObject. The virtual operations keep this slot order:
// RegisterType, destructor, SetEnabled, Initialize, Update, Shutdown, Edit, OnEditorMove, DebugDraw, Clone,
// FromJson, ToJson, CopyFrom, IsSameType, Equals, GetFieldTable.
//
// A type that returns a field table (serializer/FieldTable.h) gets reading, writing, copying, comparing and
// the inspector from it through the defaults below; it overrides one of them only for what the table
// cannot say.
class IComp : public IBase
{
public:
    IComp() = default;
    // Same name, id, property map, owner and enabled flag. The map still points at the source's properties:
    // TComp::Clone moves it onto the copy's own (see AdoptProperties).
    IComp(const IComp& other);
    IComp& operator=(const IComp& other);

    TypeNode* RegisterType() override;
    ~IComp() override = 0;
    virtual void SetEnabled(bool enabled) { mbEnabled = enabled; }
    virtual void Initialize() {}
    virtual void Update() {}
    virtual void Shutdown() {}
    // The editor's inspector section; true when something changed. While IComp::sEditLog is set, every
    // finished edit (a widget let go after a change) is appended to it as one undo step, and the remove
    // button appends a request to remove this component, which the editor carries out after the frame.
    // With a field table: a header named after the registered type and a row per shown field.
    virtual bool Edit();
    virtual void OnEditorMove() {}
    virtual void DebugDraw() {}
    // A new copy owned by the caller, or null for types that cannot be copied.
    virtual IComp* Clone() = 0;
    // With a field table: its saved fields; without: nothing.
    virtual void FromJson(const nlohmann::json& record);
    // With a field table: "_type" and its saved fields; without: nothing.
    virtual void ToJson(nlohmann::json& record);
    // With a field table: its copied fields, when other is of this type.
    virtual void CopyFrom(IComp* other);
    // True when other's dynamic type is this class or derives from it.
    virtual bool IsSameType(IComp* other) = 0;
    virtual bool Equals(IComp* other) = 0;
    // The type's fields, or null for a type that lists them by hand.
    virtual const IFieldTable* GetFieldTable() const { return nullptr; }
    // The category the type was registered with (its class's kCategory until it is registered).
    virtual ComponentCategory GetCategory() const { return kCategory; }

    // A class's category; derived classes inherit their base's unless they declare their own.
    static constexpr ComponentCategory kCategory = ComponentCategory::None;

    // Registration without an object, used by the Factory.
    static TypeNode* StaticRegisterType();

    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner) { mOwner = owner; }
    bool IsEnabled() const { return mbEnabled; }

    // Writes "_type" = the registered name into record, replacing any value there.
    void WriteTypeTag(nlohmann::json& record);

    // The inspector header: PushID and TreeNode with the label. Open: draw the fields, then EndEditHeader().
    // Closed: a 14 x 14 remove button sits at the window width minus 35. RemoveRequested: the button was
    // pressed and the request is in sEditLog (nothing happens without a log); the component is untouched.
    enum class HeaderState
    {
        Open,
        Closed,
        RemoveRequested
    };
    HeaderState BeginEditHeader(const char* label);
    static void EndEditHeader();
    // The header and the table's rows; true when a row changed or removal was requested.
    bool EditFields(const char* label);

    // Where inspector rows report their undo steps and the remove button its requests while the editor
    // draws the inspector (null: nowhere). The editor points it at one log per component it draws.
    static FieldEditLog* sEditLog;

    // Points the property entries that lay inside source (its members) at the same members of this copy,
    // and gives the copy its own copies of the others: a clone never shares a Property with its source.
    void AdoptProperties(const IComp& source, size_t sourceSize);
    // Gives every property of source's map its value here: same-named entries take it, the others are
    // copied into this component.
    void CopyPropertiesFrom(const IComp& source);

    PropertyMap mProperties;
    GameObject* mOwner = nullptr;
    bool mbEnabled = true;

protected:
    // The table's compared fields of this and other (other is of this type); true without a table.
    bool FieldsEqual(const IComp& other) const;

private:
    using OwnedProperties = std::vector<std::shared_ptr<ISerializable>>;
    // Copies of properties that lived outside the source, which the map points into, are rare: they live
    // in a table beside the components, and this flag (in the padding) says there is an entry.
    static std::unordered_map<const IComp*, OwnedProperties>& OwnedTable();
    OwnedProperties& Owned();
    void TakeOwnedOf(const IComp& other);
    bool mbOwnsProperties = false;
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
    // Set by Factory::Register; T::kCategory until then.
    static ComponentCategory& RegisteredCategory()
    {
        static ComponentCategory category = T::kCategory;
        return category;
    }
    ComponentCategory GetCategory() const override { return RegisteredCategory(); }
    IComp* Clone() override
    {
        T* copy = new T(static_cast<const T&>(*this));
        copy->AdoptProperties(*this, sizeof(T));
        return copy;
    }
    bool IsSameType(IComp* other) override { return dynamic_cast<T*>(other) != nullptr; }
    // Same type and, with a field table, equal compared fields.
    bool Equals(IComp* other) override { return IsSameType(other) && this->FieldsEqual(*other); }
};

// Types whose protocol is the header alone: the inspector shows the registered name and reports a change
// only for a remove request, the record is {"_type": name}, nothing is read or copied, Equals is the type
// test.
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
    const IComp::HeaderState header = this->BeginEditHeader(label.c_str());
    if (header == IComp::HeaderState::Open)
        IComp::EndEditHeader();
    return header == IComp::HeaderState::RemoveRequested;
}
