/*
 * Keeps the dialogue lines in a map by handle and moves them between the JSON file, the running
 * game and an ImGui editor window. Loading empties the table and fills it from the parsed array;
 * saving builds the same array in handle order. Edits only raise the edited mark, and a save
 * happens when the window sees an edit finished or when the object is destroyed. Texts are cut to
 * the editor's buffer size on loading, so that showing a line in a field cannot lose its end
 * later.
 */
#include "graphics/text/TextManager.h"

#include "GameClass.h"
#include "platform/os/FileRead.h"
#include "serializer/AtomicWrite.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <iostream>

namespace
{
// The position in this array is also the index into DialogueText::mTexts and the value of
// GameClass::mLanguage. Swapping two names would load one language into the other's slot.
const char* const kLanguageKeys[3] = {"English", "Spanish", "Basque"};

void CutWithMessage(std::string& text, int handle, const char* what)
{
    if (CutToDialogueBuffer(text))
        std::cerr << "Dialogue " << what << " of handle " << handle << " is longer than "
                  << TextManager::kBufferSize - 1 << " bytes; it was cut" << std::endl;
}
} // namespace

bool CutToDialogueBuffer(std::string& text)
{
    // One byte is kept for the terminator, which leaves 499 bytes of text.
    const size_t limit = TextManager::kBufferSize - 1;
    if (text.size() <= limit)
        return false;
    // text[end] is the first byte to be dropped, and it exists because the text is longer than the
    // limit. If a three-byte character occupies bytes 498 to 500, byte 499 is a continuation byte,
    // so end steps back to 498 and the whole character goes.
    size_t end = limit;
    // Back off continuation bytes so the cut falls on a character boundary.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return true;
}

TextManager::TextManager()
{
    name = "Dialogue Window";
}

TextManager::~TextManager()
{
    // Catches edits no finished field has written yet, such as those other editors announce
    // through MarkEdited.
    if (mbEdited)
        SaveTexts();
}

bool TextManager::LoadTexts()
{
    // Cleared before the file is read, so a failed load leaves an empty table rather than the
    // previous texts.
    mLastHandle = 0;
    mTexts.clear();
    std::string bytes;
    std::string reason;
    const FileStatus status = ReadFileBytes(kDialogueFile, bytes, reason);
    if (status != FileStatus::Ok)
    {
        std::cerr << "Could not open diallogue text file";
        if (status == FileStatus::Refused)
            std::cerr << " " << kDialogueFile << ": " << reason;
        std::cerr << std::endl;
        return false;
    }
    // The last argument turns parse exceptions off; malformed input yields a discarded value
    // instead, which is tested next.
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded())
    {
        std::cerr << "Dialogue file " << kDialogueFile << " is not valid JSON; no texts loaded" << std::endl;
        return false;
    }
    return ParseTexts(json);
}

bool TextManager::ParseTexts(const nlohmann::json& json)
{
    // An empty table is saved as null, so null is a valid file with no texts.
    if (json.is_null())
        return true;
    if (!json.is_array())
    {
        std::cerr << "Dialogue file " << kDialogueFile << " does not hold an array; no texts loaded"
                  << std::endl;
        return false;
    }
    for (const nlohmann::json& element : json)
    {
        // The try block sits inside the loop, so an element with a missing key or a wrong type
        // costs only itself and the rest still load.
        try
        {
            const int handle = element.at("Handle").get<int>();
            // The first entry with a handle wins; later ones are reported and dropped.
            if (mTexts.count(handle) != 0)
            {
                std::cerr << "Duplicated Index loading text. Index: " << handle << std::endl;
                continue;
            }
            DialogueText entry;
            entry.mDescription = element.at("Description").get<std::string>();
            CutWithMessage(entry.mDescription, handle, "description");
            for (int i = 0; i < 3; ++i)
            {
                // Handle and Description are required, but a language may be absent and then stays
                // an empty string.
                auto it = element.find(kLanguageKeys[i]);
                if (it == element.end())
                    continue;
                entry.mTexts[i] = it->get<std::string>();
                CutWithMessage(entry.mTexts[i], handle, kLanguageKeys[i]);
            }
            // Tracks the highest handle whatever the file's order: handles 3, 7 and 5 leave 7
            // here, so AddText gives out 8 next.
            if (handle > mLastHandle)
                mLastHandle = handle;
            // Inserted last, so an exception thrown while reading the fields leaves no half-filled
            // entry in the map.
            mTexts.emplace(handle, std::move(entry));
        }
        catch (const nlohmann::json::exception& e)
        {
            std::cerr << "Dialogue file " << kDialogueFile << ": skipped an entry: " << e.what() << std::endl;
        }
    }
    return true;
}

nlohmann::json TextManager::BuildTexts() const
{
    nlohmann::json json; // null when the table is empty
    for (const auto& [handle, text] : mTexts)
    {
        nlohmann::json entry;
        entry["Handle"] = handle;
        entry["Description"] = text.mDescription;
        for (int i = 0; i < 3; ++i)
            entry[kLanguageKeys[i]] = text.mTexts[i];
        // The first push_back turns the null value into an array.
        json.push_back(std::move(entry));
    }
    return json;
}

bool TextManager::SaveTexts()
{
    // On failure the edited mark stays set, so the next finished edit or the destructor tries
    // again.
    if (!WriteJsonAtomic(kDialogueFile, BuildTexts()))
        return false;
    mbEdited = false;
    return true;
}

// The pointer refers to the string inside the map, so it must not be kept across an edit, a
// deletion or a reload. Without a game object the first language is used; a language index outside
// 0 to 2 gives null even for a known handle.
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
            // Descriptions may repeat, as every new entry starts as "New Line"; the handle keeps
            // the ids of equal rows apart.
            ImGui::PushID(key);
            const bool selected = key == *handle;
            if (ImGui::Selectable(text.mDescription.c_str(), selected))
                *handle = key;
            if (selected)
                ImGui::SetItemDefaultFocus();
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s\n%s\n%s", text.mTexts[0].c_str(), text.mTexts[1].c_str(),
                                  text.mTexts[2].c_str());
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return false;
}

int TextManager::AddText()
{
    ++mLastHandle;
    // Indexing creates the entry, with all three language texts empty.
    DialogueText& entry = mTexts[mLastHandle];
    entry.mDescription = "New Line";
    MarkEdited();
    return mLastHandle;
}

void TextManager::DeleteText(int handle)
{
    // An unknown handle changes nothing, so it does not cause a save.
    if (mTexts.erase(handle) != 0)
        MarkEdited();
}

namespace
{
// A text field over a string, limited to what the dialogue buffers hold; true when the edit was finished
// (the field let go after a change), which is when the file is written.
bool DialogueField(const char* label, std::string& text, bool& changed)
{
    // Zero-filled because std::string::copy writes no terminator; at most 499 bytes are copied, so
    // the last byte stays zero.
    char buffer[TextManager::kBufferSize] = {};
    text.copy(buffer, TextManager::kBufferSize - 1);
    if (ImGui::InputText(label, buffer, sizeof(buffer)))
    {
        text = buffer;
        changed = true;
    }
    // Refers to the input field just drawn. It is true in the frame the field is left, whereas
    // changed is raised in each frame that alters the text.
    return ImGui::IsItemDeactivatedAfterEdit();
}
} // namespace

void TextManager::Show(bool* open)
{
    const GameClass* game = *GameClass::GetInstance();
    if (open == nullptr || game == nullptr || !game->mbEditorMode)
        return;
    if (!ImGui::Begin("Dialogues", open))
    {
        // ImGui requires End even when Begin reports a collapsed window.
        ImGui::End();
        return;
    }
    ImGui::Spacing();
    bool finished = false;
    bool changed = false;
    for (auto it = mTexts.begin(); it != mTexts.end(); ++it)
    {
        const int handle = it->first;
        DialogueText& text = it->second;
        ImGui::PushID(handle);
        const std::string label = "Line " + std::to_string(handle);
        if (ImGui::TreeNode(label.c_str()))
        {
            ImGui::PushID("Description");
            finished |= DialogueField("", text.mDescription, changed);
            ImGui::PopID();
            ImGui::Separator();
            for (int i = 0; i < 3; ++i)
                finished |= DialogueField(kLanguageKeys[i], text.mTexts[i], changed);
            ImGui::TreePop();
        }
        else
        {
            ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f);
            if (ImGui::Button("", ImVec2(14, 14)))
            {
                // Erasing invalidates both the iterator and the text reference, so the loop must
                // stop here. The id is popped first because the break skips the regular PopID; the
                // remaining lines are drawn again in the next frame.
                ImGui::PopID();
                DeleteText(handle);
                finished = true;
                break;
            }
        }
        ImGui::PopID();
    }
    ImGui::Spacing();
    ImGui::Separator();
    if (ImGui::Button("Add New Text"))
    {
        AddText();
        finished = true;
    }
    ImGui::End();
    // Marked before the save test, which needs the mark. Typing in one frame sets it, and leaving
    // the field some frames later sets finished, so the file is written once per edit and not per
    // keystroke.
    if (changed)
        MarkEdited();
    // Written when an edit is done, so a crash later in the session loses nothing.
    if (finished && mbEdited)
        SaveTexts();
}
