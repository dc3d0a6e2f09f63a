#pragma once

#include "IComp.h"

class GameObject;

// A selectable entry of a menu. Only what the pause input of the hero reads is declared here: the menus
// themselves fill in the rest of the type.
class MenuBoxLogic : public THeaderOnly<MenuBoxLogic, IComp>
{
public:
    // The starting box of its menu.
    bool mActive = false;
    // The object drawn around the box while it is current ("mOuter"), or null.
    GameObject* mOuterObject = nullptr;
};
