/*
 * Looks up members of JSON records and converts them, leaving wrong types to the library's
 * exceptions, which ReadRecord turns into a message and false.
 */
#include "JsonRead.h"

#include "JsonNumber.h"

#include <iostream>
#include <nlohmann/json.hpp>

const nlohmann::json& Member(const nlohmann::json& object, const char* key)
{
    // Static because a reference to it is returned and must outlive the call.
    static const nlohmann::json null;
    if (!object.is_object())
        return null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

float ReadFloat(const nlohmann::json& object, const char* key)
{
    return ToFloat(Member(object, key));
}

int ReadInt(const nlohmann::json& object, const char* key)
{
    return ToInt(Member(object, key));
}

bool ReadBool(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    // Numbers count as booleans too, as hand-edited files write 0 and 1.
    if (value.is_number())
        return value.get<double>() != 0.0;
    return value.get<bool>();
}

bool ReadRecord(const std::string& path, const std::function<void()>& read)
{
    // Only JSON errors are caught, and whatever read assigned before the throw stays assigned.
    try
    {
        read();
        return true;
    }
    catch (const nlohmann::json::exception& error)
    {
        std::cerr << path << ": " << error.what() << std::endl;
        return false;
    }
}
