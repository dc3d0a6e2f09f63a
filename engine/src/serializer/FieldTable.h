#pragma once

// One declaration of a component's fields drives its JSON reading and writing, CopyFrom, Equals, the
// inspector and the editor's per-field undo values. A component declares its table once in its .cpp and
// returns it from GetFieldTable(); IComp's and TComp's defaults then walk it. A field's exceptions (a key
// that may be absent, a member that is not saved, a read with its own rule) are flags and named hooks on its
// line, where the reader sees them.
//
//   const IFieldTable* Health::GetFieldTable() const
//   {
//       using F = Field<Health>;
//       static const FieldTable<Health> table{
//           F("mHitPoints", &Health::mHitPoints),
//           F("mInvulnerableTime", &Health::mInvulnerableTime).Drag(0.01f, 0.0f, 5.0f),
//           F("mbShowBar", &Health::mbShowBar).Optional(true),
//       };
//       return &table;
//   }
//
// Include this header in .cpp files only: it brings the whole JSON library.

#include "IComp.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"
#include "serializer/JsonRead.h"

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

enum FieldFlag : unsigned
{
    kSaved = 1u << 0,    // read from and written to the record
    kCopied = 1u << 1,   // taken by CopyFrom
    kCompared = 1u << 2, // part of Equals
    kShown = 1u << 3,    // has an inspector row
    kOptional = 1u << 4, // an absent key reads as the default (or keeps the value without one)
    kLenient = 1u << 5,  // a bool that also accepts numbers
    kAllFlags = kSaved | kCopied | kCompared | kShown,
};

// What a field's widget looks like. Speed 0 picks the widget's own default.
struct FieldInfo
{
    std::string mKey;
    std::string mLabel;
    unsigned mFlags = kAllFlags;
    float mSpeed = 1.0f;
    float mMin = 0.0f;
    float mMax = 0.0f;
    bool mbSlider = false;
};

// Values a default can take; a texture's default is its name.
using FieldValue = std::variant<bool, int, float, std::string, Vec2, Color>;

// The undo record of one inspector edit: a widget's value when it was activated and when it was let go
// after a change (ImGui's activation and deactivation-after-edit), so one drag is one step.
struct FieldEditLog
{
    struct Step
    {
        std::string mKey;
        nlohmann::json mBefore;
        nlohmann::json mAfter;
    };
    // Steps finished since the caller last emptied the list.
    std::vector<Step> mSteps;
    // The field being held and its value when it was taken.
    std::string mActiveKey;
    nlohmann::json mActiveBefore;
    // Components whose remove button was pressed; the editor removes them once the inspector is drawn.
    std::vector<IComp*> mRemoveRequests;
};

// A component type's table seen without its type: what IComp's defaults and the editor walk.
class IFieldTable
{
public:
    virtual ~IFieldTable() = default;
    virtual void Read(IComp& component, const nlohmann::json& record) const = 0;
    virtual void Write(const IComp& component, nlohmann::json& record) const = 0;
    virtual void Copy(IComp& to, const IComp& from) const = 0;
    virtual bool Equal(const IComp& a, const IComp& b) const = 0;
    // The rows of the shown fields; true when one changed. Finished edits are appended to log.
    virtual bool Edit(IComp& component, FieldEditLog* log) const = 0;
    // The field's value as it is saved (null for an unknown key), and back: the undo diff of the editor.
    virtual nlohmann::json GetValue(const IComp& component, const std::string& key) const = 0;
    virtual bool SetValue(IComp& component, const std::string& key, const nlohmann::json& value) const = 0;
    // Keys in declaration order, base table first.
    virtual std::vector<std::string> Keys() const = 0;
};

// Reading, writing and inspecting one member type. Class types with FromJson/ToJson and == (Vec2, Color,
// Viewport, ...) need nothing more; other types get an overload here.
void FieldRead(bool& value, const nlohmann::json& json, const FieldInfo& info);
void FieldRead(int& value, const nlohmann::json& json, const FieldInfo& info);
// A negative number is reported and keeps the value.
void FieldRead(unsigned& value, const nlohmann::json& json, const FieldInfo& info);
void FieldRead(float& value, const nlohmann::json& json, const FieldInfo& info);
void FieldRead(std::string& value, const nlohmann::json& json, const FieldInfo& info);
// A name: "" is no texture; a named one is marked referenced for the loader.
void FieldRead(TResource<Texture>*& value, const nlohmann::json& json, const FieldInfo& info);
template <typename M> void FieldRead(M& value, const nlohmann::json& json, const FieldInfo&)
{
    value.FromJson(json);
}

void FieldWrite(bool value, nlohmann::json& json);
void FieldWrite(int value, nlohmann::json& json);
void FieldWrite(unsigned value, nlohmann::json& json);
void FieldWrite(float value, nlohmann::json& json);
void FieldWrite(const std::string& value, nlohmann::json& json);
void FieldWrite(TResource<Texture>* value, nlohmann::json& json);
template <typename M> void FieldWrite(const M& value, nlohmann::json& json)
{
    value.ToJson(json);
}

bool FieldEdit(bool& value, const FieldInfo& info);
bool FieldEdit(int& value, const FieldInfo& info);
bool FieldEdit(unsigned& value, const FieldInfo& info);
bool FieldEdit(float& value, const FieldInfo& info);
bool FieldEdit(std::string& value, const FieldInfo& info);
bool FieldEdit(Vec2& value, const FieldInfo& info);
bool FieldEdit(Color& value, const FieldInfo& info);
bool FieldEdit(TResource<Texture>*& value, const FieldInfo& info);
// Record types without a widget of their own are not shown.
template <typename M> bool FieldEdit(M&, const FieldInfo&)
{
    return false;
}

// The default of a field: the value itself, a texture by name.
template <typename M> void FieldAssign(M& value, const FieldValue& from)
{
    std::visit(
        [&value](const auto& v)
        {
            if constexpr (std::is_assignable_v<M&, decltype(v)>)
                value = v;
        },
        from);
}
void FieldAssign(TResource<Texture>*& value, const FieldValue& from);

// " HitPoints" for "mHitPoints", " Visible" for "mbVisible": the inspector's usual label.
std::string DefaultFieldLabel(const char* key);

// Begins and ends one row's undo step around the widget that was just drawn.
void TrackFieldEdit(FieldEditLog* log, const std::string& key, const nlohmann::json& before,
                    const nlohmann::json& after, bool changed);

template <typename T> class Field
{
public:
    using ReadHook = void (*)(T& component, const nlohmann::json& record);
    using WriteHook = void (*)(const T& component, nlohmann::json& record);
    using CopyHook = void (*)(T& to, const T& from);
    using EqualHook = bool (*)(const T& a, const T& b);
    using EditHook = bool (*)(T& component);
    using ShownIf = bool (*)(const T& component);

    // A member of T or of one of its bases.
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> Field(const char* key, M C::*member)
        : mAccess(std::make_shared<MemberAccess<M>>(static_cast<M T::*>(member)))
    {
        mInfo.mKey = key;
        mInfo.mLabel = DefaultFieldLabel(key);
    }

    // A key with no single member behind it: every step is a hook (null hooks do nothing, compare equal).
    static Field Custom(const char* key, ReadHook read, WriteHook write, CopyHook copy = nullptr,
                        EqualHook equal = nullptr, EditHook edit = nullptr)
    {
        Field field;
        field.mInfo.mKey = key;
        field.mInfo.mLabel = DefaultFieldLabel(key);
        field.mRead = read;
        field.mWrite = write;
        field.mCopy = copy;
        field.mEqual = equal;
        field.mEdit = edit;
        return field;
    }

    Field& Label(const char* label)
    {
        mInfo.mLabel = label;
        return *this;
    }
    // An absent key reads as value (without one, the member keeps what it holds).
    Field& Optional()
    {
        mInfo.mFlags |= kOptional;
        return *this;
    }
    template <typename V> Field& Optional(V value)
    {
        mInfo.mFlags |= kOptional;
        mDefault = FieldValue(value);
        return *this;
    }
    Field& Lenient()
    {
        mInfo.mFlags |= kLenient;
        return *this;
    }
    Field& NotSaved() { return Without(kSaved); }
    Field& NotCopied() { return Without(kCopied); }
    Field& NotCompared() { return Without(kCompared); }
    Field& Hidden() { return Without(kShown); }
    Field& Drag(float speed, float min = 0.0f, float max = 0.0f)
    {
        mInfo.mSpeed = speed;
        mInfo.mMin = min;
        mInfo.mMax = max;
        return *this;
    }
    Field& Slider(float min, float max)
    {
        mInfo.mbSlider = true;
        mInfo.mMin = min;
        mInfo.mMax = max;
        return *this;
    }
    // The row is drawn only while shown(component) holds.
    Field& ShowIf(ShownIf shown)
    {
        mShownIf = shown;
        return *this;
    }
    // The key's own read, write or widget in place of the standard one.
    Field& ReadWith(ReadHook read)
    {
        mRead = read;
        return *this;
    }
    Field& WriteWith(WriteHook write)
    {
        mWrite = write;
        return *this;
    }
    Field& CopyWith(CopyHook copy)
    {
        mCopy = copy;
        return *this;
    }
    Field& EditWith(EditHook edit)
    {
        mEdit = edit;
        return *this;
    }

    const FieldInfo& Info() const { return mInfo; }
    bool Has(unsigned flag) const { return (mInfo.mFlags & flag) != 0; }

    void Read(T& c, const nlohmann::json& record) const
    {
        if (mRead != nullptr)
            return mRead(c, record);
        if (!mAccess)
            return;
        const nlohmann::json& value = Member(record, mInfo.mKey.c_str());
        if (value.is_null() && Has(kOptional))
        {
            if (mDefault)
                mAccess->Assign(c, *mDefault);
            return;
        }
        mAccess->Read(c, value, mInfo);
    }
    void Write(const T& c, nlohmann::json& record) const
    {
        if (mWrite != nullptr)
            return mWrite(c, record);
        if (mAccess)
            mAccess->Write(c, record[mInfo.mKey]);
    }
    void Copy(T& to, const T& from) const
    {
        if (mCopy != nullptr)
            return mCopy(to, from);
        if (mAccess)
            mAccess->Copy(to, from);
    }
    bool Equal(const T& a, const T& b) const
    {
        if (mEqual != nullptr)
            return mEqual(a, b);
        return !mAccess || mAccess->Equal(a, b);
    }
    bool Edit(T& c, FieldEditLog* log) const
    {
        if (mShownIf != nullptr && !mShownIf(c))
            return false;
        nlohmann::json before;
        if (log != nullptr)
            Write(c, before);
        bool changed = false;
        if (mEdit != nullptr)
            changed = mEdit(c);
        else if (mAccess)
            changed = mAccess->Edit(c, mInfo);
        if (log != nullptr)
        {
            nlohmann::json after;
            Write(c, after);
            TrackFieldEdit(log, mInfo.mKey, Member(before, mInfo.mKey.c_str()),
                           Member(after, mInfo.mKey.c_str()), changed);
        }
        return changed;
    }

private:
    Field() = default;
    Field& Without(unsigned flag)
    {
        mInfo.mFlags &= ~flag;
        return *this;
    }

    struct Access
    {
        virtual ~Access() = default;
        virtual void Read(T& c, const nlohmann::json& json, const FieldInfo& info) const = 0;
        virtual void Write(const T& c, nlohmann::json& json) const = 0;
        virtual void Copy(T& to, const T& from) const = 0;
        virtual bool Equal(const T& a, const T& b) const = 0;
        virtual bool Edit(T& c, const FieldInfo& info) const = 0;
        virtual void Assign(T& c, const FieldValue& value) const = 0;
    };
    template <typename M> struct MemberAccess final : Access
    {
        explicit MemberAccess(M T::*member) : mMember(member) {}
        void Read(T& c, const nlohmann::json& json, const FieldInfo& info) const override
        {
            FieldRead(c.*mMember, json, info);
        }
        void Write(const T& c, nlohmann::json& json) const override { FieldWrite(c.*mMember, json); }
        void Copy(T& to, const T& from) const override { to.*mMember = from.*mMember; }
        bool Equal(const T& a, const T& b) const override { return a.*mMember == b.*mMember; }
        bool Edit(T& c, const FieldInfo& info) const override { return FieldEdit(c.*mMember, info); }
        void Assign(T& c, const FieldValue& value) const override { FieldAssign(c.*mMember, value); }
        M T::*mMember;
    };

    FieldInfo mInfo;
    std::shared_ptr<const Access> mAccess;
    std::optional<FieldValue> mDefault;
    ReadHook mRead = nullptr;
    WriteHook mWrite = nullptr;
    CopyHook mCopy = nullptr;
    EqualHook mEqual = nullptr;
    EditHook mEdit = nullptr;
    ShownIf mShownIf = nullptr;
};

// Where a base table's rows go in the inspector; its keys come first everywhere else.
enum class BaseRows
{
    First,
    Last,
};

// The fields of T, after those of a base table when one is given (a subclass adds to its base's fields).
template <typename T> class FieldTable final : public IFieldTable
{
public:
    FieldTable(std::initializer_list<Field<T>> fields) : mFields(fields) {}
    FieldTable(const IFieldTable* base, std::initializer_list<Field<T>> fields,
               BaseRows rows = BaseRows::First)
        : mBase(base), mFields(fields), mBaseRows(rows)
    {
    }

    void Read(IComp& component, const nlohmann::json& record) const override
    {
        if (mBase != nullptr)
            mBase->Read(component, record);
        for (const Field<T>& field : mFields)
            if (field.Has(kSaved))
                field.Read(static_cast<T&>(component), record);
    }
    void Write(const IComp& component, nlohmann::json& record) const override
    {
        if (mBase != nullptr)
            mBase->Write(component, record);
        for (const Field<T>& field : mFields)
            if (field.Has(kSaved))
                field.Write(static_cast<const T&>(component), record);
    }
    void Copy(IComp& to, const IComp& from) const override
    {
        if (mBase != nullptr)
            mBase->Copy(to, from);
        for (const Field<T>& field : mFields)
            if (field.Has(kCopied))
                field.Copy(static_cast<T&>(to), static_cast<const T&>(from));
    }
    bool Equal(const IComp& a, const IComp& b) const override
    {
        if (mBase != nullptr && !mBase->Equal(a, b))
            return false;
        for (const Field<T>& field : mFields)
            if (field.Has(kCompared) && !field.Equal(static_cast<const T&>(a), static_cast<const T&>(b)))
                return false;
        return true;
    }
    bool Edit(IComp& component, FieldEditLog* log) const override
    {
        bool changed = mBase != nullptr && mBaseRows == BaseRows::First && mBase->Edit(component, log);
        for (const Field<T>& field : mFields)
            if (field.Has(kShown))
                changed |= field.Edit(static_cast<T&>(component), log);
        if (mBase != nullptr && mBaseRows == BaseRows::Last)
            changed |= mBase->Edit(component, log);
        return changed;
    }
    nlohmann::json GetValue(const IComp& component, const std::string& key) const override
    {
        if (const Field<T>* field = Find(key))
        {
            nlohmann::json record = nlohmann::json::object();
            field->Write(static_cast<const T&>(component), record);
            return Member(record, key.c_str());
        }
        return mBase != nullptr ? mBase->GetValue(component, key) : nlohmann::json();
    }
    bool SetValue(IComp& component, const std::string& key, const nlohmann::json& value) const override
    {
        if (const Field<T>* field = Find(key))
        {
            field->Read(static_cast<T&>(component), nlohmann::json{{key, value}});
            return true;
        }
        return mBase != nullptr && mBase->SetValue(component, key, value);
    }
    std::vector<std::string> Keys() const override
    {
        std::vector<std::string> keys = mBase != nullptr ? mBase->Keys() : std::vector<std::string>{};
        for (const Field<T>& field : mFields)
            keys.push_back(field.Info().mKey);
        return keys;
    }

private:
    const Field<T>* Find(const std::string& key) const
    {
        for (const Field<T>& field : mFields)
            if (field.Info().mKey == key)
                return &field;
        return nullptr;
    }

    const IFieldTable* mBase = nullptr;
    std::vector<Field<T>> mFields;
    BaseRows mBaseRows = BaseRows::First;
};
