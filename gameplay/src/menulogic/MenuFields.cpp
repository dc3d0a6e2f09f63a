/*
 * Reads and edits object names for the menu components, with JSON input and an ImGui text field.
 */
#include "menulogic/MenuFields.h"

#include "serializer/JsonRead.h"

#include <cstring>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace MenuFields
{
std::string ReadName(const nlohmann::json& record, const char* key)
{
    std::string name = Member(record, key).get<std::string>();
    return name.empty() ? std::string("None") : name;
}

bool EditName(const char* label, std::string& name)
{
    char buffer[256];
    // Keeps at most 255 bytes, because copy writes no terminator; a longer name is cut only once
    // edited.
    const size_t length = std::min(name.size(), sizeof(buffer) - 1);
    name.copy(buffer, length);
    buffer[length] = '\0';
    if (!ImGui::InputText(label, buffer, sizeof(buffer)))
        return false;
    name = buffer;
    return true;
}
} // namespace MenuFields
