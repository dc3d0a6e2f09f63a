#pragma once

#include "ISystem.h"
#include "Singleton.h"

// The dialogue texts by handle in the three languages. The dialogue file is not read yet, so there are no
// texts, and nothing is written back at exit.
class TextManager : public ISystem
{
public:
    static TextManager** GetInstance() { return SingletonAddress<TextManager>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // The text of a handle in the current language, or null when the handle is unknown.
    const char* GetText(int handle) const;
};
