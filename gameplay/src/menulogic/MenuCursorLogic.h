#pragma once

#include "ILogic.h"

class MenuBoxLogic;

// The menu cursor on the object "Cursor". Only what the pause input of the hero reads and writes is
// declared here: the menus themselves fill in the rest of the type.
class MenuCursorLogic : public THeaderOnly<MenuCursorLogic, ILogic>
{
public:
    void Update() override {}

    // The selected box, or null.
    MenuBoxLogic* mCurrentBox = nullptr;
};
