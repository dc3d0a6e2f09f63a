#include "graphics/text/TextManager.h"

#include "GameClass.h"

#include <imgui.h>

const char* TextManager::GetText(int handle) const
{
    auto it = mTexts.find(handle);
    if (it == mTexts.end())
        return nullptr;
    const GameClass* game = *GameClass::GetInstance();
    const int language = game != nullptr ? game->mLanguage : 0;
    if (language < 0 || language > 2)
        return nullptr;
    return it->second.mTexts[language].c_str();
}

bool TextManager::TextLineCombo(int* handle)
{
    auto current = mTexts.find(*handle);
    const char* preview = current != mTexts.end() && !current->second.mDescription.empty()
                              ? current->second.mDescription.c_str()
                              : " - Default - ";
    if (ImGui::BeginCombo(" TextLine", preview))
    {
        for (const auto& [key, text] : mTexts)
        {
            ImGui::PushID(key);
            if (ImGui::Selectable(text.mDescription.c_str(), key == *handle))
                *handle = key;
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s\n%s\n%s", text.mTexts[0].c_str(), text.mTexts[1].c_str(),
                                  text.mTexts[2].c_str());
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return false;
}
