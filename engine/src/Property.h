#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

// Generic side of a named tunable value: its {"value", "code"} JSON form. Properties are members of their
// owners and never deleted through this interface, hence no virtual destructor.
class ISerializable
{
public:
    virtual void FromJson(const nlohmann::json& value) = 0;
    virtual void ToJson(nlohmann::json& object) = 0;
    // A free-standing copy of this property (same value, in no map).
    virtual std::shared_ptr<ISerializable> Duplicate() const = 0;
    // Takes other's value when other is a property of the same kind.
    virtual void AssignFrom(const ISerializable& other) = 0;

protected:
    ~ISerializable() = default;
};

// Name -> property; the map does not own its properties.
using PropertyMap = std::map<std::string, ISerializable*>;

// A named int or float entered in its owner's map. The owner sets the value right after construction.
template <typename T> class Property : public ISerializable
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "Property holds int or float");

public:
    // An existing entry of that name is never replaced.
    Property(const std::string& name, PropertyMap* map)
    {
        if (map != nullptr)
            map->emplace(name, this);
    }
    Property(const Property&) = default;
    Property& operator=(const Property&) = default;
    ~Property() = default;

    // Reads a JSON number (booleans as 0/1, floats truncated for int); anything else raises the library's
    // type error and keeps the old value.
    void FromJson(const nlohmann::json& value) override;
    // {"value": v, "code": 0 for int, 1 for float}
    void ToJson(nlohmann::json& object) override;
    std::shared_ptr<ISerializable> Duplicate() const override { return std::make_shared<Property>(*this); }
    void AssignFrom(const ISerializable& other) override
    {
        if (const auto* same = dynamic_cast<const Property*>(&other))
            value = same->value;
    }

    T value;
};

extern template class Property<int>;
extern template class Property<float>;
