#pragma once

#include <string>

// Base of the editor's tool windows (the archetype editor, the draw order, the dialogue window). The editor
// keeps them by category; the menu bar opens them and Editor::Update shows each open one with Show(&open),
// so the window's own close box clears the flag. Owned windows are deleted when the editor ends.
struct OnGui
{
    virtual ~OnGui() = default;
    // The label of the window's menu item.
    virtual std::string GetName() { return name; }
    // Draws the window; the default draws nothing.
    virtual void Show(bool* /*open*/) {}

    bool open = false;
    bool owned = false;
    std::string name;
};
