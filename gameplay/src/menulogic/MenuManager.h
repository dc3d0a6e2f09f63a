#pragma once

#include "IBase.h"
#include "Singleton.h"

#include <vector>

class ISystem;
class MenuBoxLogic;

// The menus: registered menu boxes, the cursor and the title logic, updated in menu mode. No menu
// component exists yet, so there is nothing to update.
class MenuManager : public IBase
{
public:
    TypeNode* RegisterType() override;
    ~MenuManager() override = default;
    static MenuManager** GetInstance() { return SingletonAddress<MenuManager>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Fills the table of menu functions.
    void Initialize() {}
    // The menu boxes, then the cursor, then the title logic, unless a menu took this frame's input.
    void UpdateMenus() {}
    // The starting box of the registered boxes (the last one marked active), or null.
    MenuBoxLogic* LinkBoxes();
    // Shows or hides the pause menu; there is no pause menu to show yet.
    void TogglePauseMenu() {}

    bool mbMenuClosed = true;
    // Set when a menu acted on input; the frame loop clears it at the end of each frame.
    bool mbHandledThisFrame = false;
    // Boxes in registration order.
    std::vector<MenuBoxLogic*> mBoxes;
};
