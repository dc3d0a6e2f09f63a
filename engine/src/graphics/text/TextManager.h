#pragma once

#include "ISystem.h"
#include "Singleton.h"
#include "level/editor/OnGui.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

// One dialogue line: what the editor lists it as, and its text in the three languages (the order of
// GameClass's language names).
struct DialogueText
{
    std::string mDescription;
    std::string mTexts[3];
};

// The dialogue texts by handle in the three languages, read from the dialogue file at start-up and written
// back when they were edited. Gameplay stores handles, never texts. It is also the editor's "Dialogues"
// window (not owned by the editor), which writes the file as soon as an edit is finished.
class TextManager : public ISystem, public OnGui
{
public:
    TextManager();
    static constexpr const char* kDialogueFile = "../Resources/Dialogues.json";
    // The editor's text buffers hold this many bytes, the terminator included.
    static constexpr size_t kBufferSize = 500;

    static TextManager** GetInstance() { return SingletonAddress<TextManager>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Writes the dialogue file when the texts were edited.
    ~TextManager() override;

    bool Initialize() override { return LoadTexts(); }
    // Reads the dialogue file; false when it is missing, unreadable or malformed (reported, no texts then).
    bool LoadTexts();
    // Fills mTexts from the file's JSON; a bad element is reported and skipped. False when nothing usable.
    bool ParseTexts(const nlohmann::json& json);
    // The file's JSON: one object per text in handle order, null for an empty table.
    nlohmann::json BuildTexts() const;
    // Writes the dialogue file through a temporary beside it; clears the edited mark on success.
    bool SaveTexts();
    // Editors call this after changing mTexts, so that shutdown writes them.
    void MarkEdited() { mbEdited = true; }
    bool IsEdited() const { return mbEdited; }

    // The text of a handle in the current language, or null when the handle is unknown.
    const char* GetText(int handle) const;
    // Combo " TextLine" over the texts by description; a choice is stored through handle. Returns false.
    bool TextLineCombo(int* handle);
    // The "Dialogues" window, in editor mode only: a node per text with its description and three
    // languages, a delete button on closed nodes and "Add New Text".
    void Show(bool* open) override;
    // A new entry "New Line" under the next handle; returns the handle.
    int AddText();
    // Removes the entry; its handle is not given out again.
    void DeleteText(int handle);

    std::map<int, DialogueText> mTexts;
    // Never lowered, so a deleted handle is not reused while the program runs.
    int mLastHandle = 0;

private:
    bool mbEdited = false;
};

// Cuts text to what a buffer of TextManager::kBufferSize holds, never inside a UTF-8 character; true if cut.
bool CutToDialogueBuffer(std::string& text);
