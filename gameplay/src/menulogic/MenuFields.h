#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// What the menu components' field tables share: object names as the menus read and edit them.
namespace MenuFields
{
// A required name; the empty name reads as "None".
std::string ReadName(const nlohmann::json& record, const char* key);
// A text field for an object name, long enough for any name a level designer would type.
bool EditName(const char* label, std::string& name);
} // namespace MenuFields
