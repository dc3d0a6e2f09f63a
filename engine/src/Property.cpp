/*
 * Converts int and float properties to and from JSON; the two explicit instantiations at the end
 * supply the code that the header declares extern, so files including it link to these.
 */
#include "Property.h"

#include "serializer/JsonNumber.h"

#include <nlohmann/json.hpp>

template <typename T> void Property<T>::FromJson(const nlohmann::json& value)
{
    if constexpr (std::is_same_v<T, int>)
        this->value = ToInt(value);
    else
        this->value = value.get<T>();
}

template <typename T> void Property<T>::ToJson(nlohmann::json& object)
{
    if constexpr (std::is_same_v<T, int>)
    {
        object["value"] = value;
        object["code"] = 0;
    }
    else
    {
        object["value"] = static_cast<double>(value);
        object["code"] = 1;
    }
}

template class Property<int>;
template class Property<float>;
