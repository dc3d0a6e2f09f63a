/*
 * Gives component inspectors a texture picker fed by the resource manager's list of texture names,
 * and passes colour flags and debug circles through to the render manager.
 */
#include "graphics/EditorWidgets.h"

#include "graphics/RenderManager.h"
#include "resourcemanager/ActualResourceManager.h"

#include <cstdint>
#include <cstring>
#include <imgui.h>

bool TextureCombo(const char* label, TResource<Texture>*& texture, const char* filter)
{
    static const char* const kDefault = " - Default - ";
    ActualResourceManager* resources = *ActualResourceManager::GetInstance();
    const std::string current = texture != nullptr ? texture->GetName() : std::string();
    bool chosen = false;
    // EndCombo may be called only after BeginCombo returned true, so a closed combo leaves here.
    if (!ImGui::BeginCombo(label, texture != nullptr ? current.c_str() : kDefault))
        return false;
    if (ImGui::Selectable(kDefault, texture == nullptr))
    {
        texture = nullptr;
        chosen = true;
    }
    for (const std::string& name : resources->mNames[ActualResourceManager::KIND_TEXTURE])
    {
        // The match is a case-sensitive substring: "wood" keeps "floor_wood" and drops "Wood".
        if (filter != nullptr && filter[0] != '\0' && name.find(filter) == std::string::npos)
            continue;
        const bool selected = texture != nullptr && name == current;
        if (ImGui::Selectable(name.c_str(), selected))
        {
            texture = resources->GetResource<Texture>(name);
            chosen = true;
        }
        if (selected)
            ImGui::SetItemDefaultFocus();
        // This asks about the item submitted last, so it has to follow the Selectable with no
        // other widget between them.
        if (ImGui::IsItemHovered())
        {
            const Texture* image = resources->GetResource<Texture>(name)->Get();
            ImGui::BeginTooltip();
            // The texture coordinates run from (0, 1) to (1, 0) to flip the picture, as OpenGL
            // puts the first row at the bottom and ImGui expects it at the top. Without an image
            // the id is 0.
            ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(image ? image->mId : 0)),
                         ImVec2(80.0f, 80.0f), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f), ImVec4(1, 1, 1, 1),
                         ImVec4(1.0f, 1.0f, 1.0f, 0.5f));
            ImGui::EndTooltip();
        }
    }
    ImGui::EndCombo();
    return chosen;
}

int EditorColorFlags()
{
    return (*RenderManager::GetInstance())->mColorEditFlags;
}

void EditorDebugCircle(const Vec2& center, float diameter, const Color& color)
{
    (*RenderManager::GetInstance())->DrawCircle(center, diameter, 100, color, 1.0f);
}
