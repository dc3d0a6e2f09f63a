/*
 * Moves one member value between a component, its JSON record and its inspector widget, with an
 * overload per kind of member. MemberAccess in the header picks the overload by the member's type,
 * so a new type needs its own overloads or the FromJson and ToJson that the templates call. A
 * value of the wrong JSON type throws the library's exception, which is left to the caller.
 * TrackFieldEdit joins the frames of one widget edit into a single undo step.
 */
#include "serializer/FieldTable.h"

#include "graphics/EditorWidgets.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/JsonNumber.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include <imgui.h>

void FieldRead(bool& value, const nlohmann::json& json, const FieldInfo& info)
{
    // Flags are JSON booleans; a lenient field also takes the 0/1 of older files.
    value = (info.mFlags & kLenient) != 0 && json.is_number() ? json.get<double>() != 0.0 : json.get<bool>();
}

void FieldRead(int& value, const nlohmann::json& json, const FieldInfo&)
{
    value = ToInt(json);
}

void FieldRead(unsigned& value, const nlohmann::json& json, const FieldInfo& info)
{
    // Read as signed first so that a minus sign is still visible: taken straight as unsigned, -1
    // would become 4294967295.
    const long long read = json.get<long long>();
    if (read < 0)
    {
        std::cerr << "\"" << info.mKey << "\" must not be negative, got " << read << "; keeping " << value
                  << std::endl;
        return;
    }
    value = static_cast<unsigned>(read);
}

void FieldRead(float& value, const nlohmann::json& json, const FieldInfo&)
{
    value = ToFloat(json);
}

void FieldRead(std::string& value, const nlohmann::json& json, const FieldInfo&)
{
    value = json.get<std::string>();
}

void FieldRead(TResource<Texture>*& value, const nlohmann::json& json, const FieldInfo&)
{
    // The name is taken before the member is cleared, so a value that is not a string throws while
    // the old texture is still set.
    const std::string name = json.get<std::string>();
    value = nullptr;
    if (name.empty())
        return;
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    resources.MarkReferenced(name);
    value = resources.GetResource<Texture>(name);
}

void FieldWrite(bool value, nlohmann::json& json)
{
    json = value;
}

void FieldWrite(int value, nlohmann::json& json)
{
    json = value;
}

void FieldWrite(unsigned value, nlohmann::json& json)
{
    json = value;
}

void FieldWrite(float value, nlohmann::json& json)
{
    // Widening is exact: 0.1f is stored as 0.10000000149011612, and ToFloat narrows it back to the
    // same float.
    json = static_cast<double>(value);
}

void FieldWrite(const std::string& value, nlohmann::json& json)
{
    json = value;
}

void FieldWrite(TResource<Texture>* value, nlohmann::json& json)
{
    json = value != nullptr ? value->mName : std::string();
}

void FieldAssign(TResource<Texture>*& value, const FieldValue& from)
{
    const std::string* name = std::get_if<std::string>(&from);
    if (name == nullptr)
        return;
    value = name->empty() ? nullptr : (*ActualResourceManager::GetInstance())->GetResource<Texture>(*name);
}

bool FieldEdit(bool& value, const FieldInfo& info)
{
    return ImGui::Checkbox(info.mLabel.c_str(), &value);
}

bool FieldEdit(int& value, const FieldInfo& info)
{
    return ImGui::DragInt(info.mLabel.c_str(), &value, info.mSpeed, static_cast<int>(info.mMin),
                          static_cast<int>(info.mMax));
}

bool FieldEdit(unsigned& value, const FieldInfo& info)
{
    // Converting a negative float to unsigned is undefined, so limits below zero become 0; with
    // both at 0 ImGui applies no bounds.
    const unsigned min = static_cast<unsigned>(std::max(info.mMin, 0.0f));
    const unsigned max = static_cast<unsigned>(std::max(info.mMax, 0.0f));
    return ImGui::DragScalar(info.mLabel.c_str(), ImGuiDataType_U32, &value, info.mSpeed, &min, &max);
}

bool FieldEdit(float& value, const FieldInfo& info)
{
    if (info.mbSlider)
        return ImGui::SliderFloat(info.mLabel.c_str(), &value, info.mMin, info.mMax);
    return ImGui::DragFloat(info.mLabel.c_str(), &value, info.mSpeed, info.mMin, info.mMax);
}

bool FieldEdit(std::string& value, const FieldInfo& info)
{
    char buffer[256];
    const size_t length = std::min(value.size(), sizeof(buffer) - 1);
    value.copy(buffer, length);
    // std::string::copy writes no terminator; length is at most 255, which leaves room for it.
    buffer[length] = '\0';
    if (!ImGui::InputText(info.mLabel.c_str(), buffer, sizeof(buffer)))
        return false;
    value = buffer;
    return true;
}

bool FieldEdit(Vec2& value, const FieldInfo& info)
{
    // ImGui writes two floats starting at x, so Vec2 must keep its other coordinate directly
    // behind it.
    return ImGui::DragFloat2(info.mLabel.c_str(), &value.x, info.mSpeed, info.mMin, info.mMax);
}

bool FieldEdit(Color& value, const FieldInfo& info)
{
    return ImGui::ColorEdit4(info.mLabel.c_str(), &value.r, EditorColorFlags());
}

bool FieldEdit(TResource<Texture>*& value, const FieldInfo& info)
{
    return TextureCombo(info.mLabel.c_str(), value, nullptr);
}

std::string DefaultFieldLabel(const char* key)
{
    // The letter after the prefix must be a capital: "mbox" matches neither form and keeps its
    // whole name, giving " mbox".
    std::string_view name(key);
    if (name.size() > 2 && name[0] == 'm' && name[1] == 'b' &&
        std::isupper(static_cast<unsigned char>(name[2])))
        name.remove_prefix(2);
    else if (name.size() > 1 && name[0] == 'm' && std::isupper(static_cast<unsigned char>(name[1])))
        name.remove_prefix(1);
    return " " + std::string(name);
}

// Must run right after the row's widget, because the ImGui queries refer to the last item drawn.
// Dragging from 1 to 5 stores 1 at activation, adds nothing while the widget is held, and appends
// one step from 1 to 5 on release.
void TrackFieldEdit(FieldEditLog* log, const std::string& key, const nlohmann::json& before,
                    const nlohmann::json& after, bool changed)
{
    if (log == nullptr)
        return;
    // The value before this frame's widget ran is the value at activation: a drag may move it at once.
    if (ImGui::IsItemActivated())
    {
        log->mActiveKey = key;
        log->mActiveBefore = before;
    }
    // A widget that changes without being held (a combo's choice) is a step of its own.
    const bool finished = ImGui::IsItemDeactivatedAfterEdit() || (changed && !ImGui::IsItemActive());
    if (!finished)
        return;
    // Without a matching activation on record, the step starts from the value before this frame.
    const bool held = log->mActiveKey == key;
    log->mSteps.push_back({key, held ? log->mActiveBefore : before, after});
    if (held)
    {
        log->mActiveKey.clear();
        log->mActiveBefore = nullptr;
    }
}
