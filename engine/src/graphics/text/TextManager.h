#pragma once

#include "ISystem.h"
#include "Singleton.h"

#include <map>
#include <string>

// One dialogue line: what the editor lists it as, and its text in the three languages.
struct DialogueText
{
    std::string mDescription;
    std::string mTexts[3];
};

// The dialogue texts by handle in the three languages. The dialogue file is not read yet, so the map starts
// empty, and nothing is written back at exit.
class TextManager : public ISystem
{
public:
    static TextManager** GetInstance() { return SingletonAddress<TextManager>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // The text of a handle in the current language, or null when the handle is unknown.
    const char* GetText(int handle) const;
    // Combo " TextLine" over the texts by description; a choice is stored through handle. Returns false.
    bool TextLineCombo(int* handle);

    std::map<int, DialogueText> mTexts;
};
