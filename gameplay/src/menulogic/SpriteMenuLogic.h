#pragma once

#include "ILogic.h"

class Sprite;

// A full-screen picture page: the controls picture ("Controller") or a credits page ("Cre1" to "Cre7"). The
// page is open while its sprite is visible; the open page reads the input itself, flips to the previous or
// next credits page, and closes, handing control back to the cursor.
class SpriteMenuLogic : public THeaderOnly<SpriteMenuLogic, ILogic>
{
public:
    static constexpr const char* kPageNames[8] = {"Controller", "Cre1", "Cre2", "Cre3",
                                                  "Cre4",       "Cre5", "Cre6", "Cre7"};

    SpriteMenuLogic() = default;
    SpriteMenuLogic(const SpriteMenuLogic& other) = default;

    void Update() override;

private:
    // The owner's sprite, looked up at use.
    Sprite* OwnSprite() const;
    // Hides this page and gives control back to the cursor.
    void ClosePage() const;
    // Hides this page and shows the named one; the new page does not see this frame's input.
    void ShowPage(const char* name) const;
};
