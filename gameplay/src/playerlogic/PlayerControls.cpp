/*
 * Turns the stored key and button states into held and pressed answers; a key without a slot or a
 * button without an entry does not count as held.
 */
#include "playerlogic/PlayerControls.h"

#include "InputHandler.h"

namespace controls
{
namespace
{
InputHandler& Input()
{
    return **InputHandler::GetInstance();
}

bool Lookup(const std::map<int, bool>& buttons, int button)
{
    // find, not [], so reading never adds an entry.
    const auto it = buttons.find(button);
    return it != buttons.end() && it->second;
}
} // namespace

bool KeyHeld(SDL_Keycode key)
{
    const int slot = InputHandler::KeySlot(key);
    return slot >= 0 && Input().mKeyCurrent[slot];
}

bool KeyPressed(SDL_Keycode key)
{
    return Input().IsKeyTriggered(InputHandler::KeySlot(key));
}

bool ButtonHeld(int button)
{
    return Lookup(Input().mButtonCurrent, button);
}

bool ButtonPressed(int button)
{
    // True only in the frame the button goes down: down now and up before gives true, down in both
    // gives false.
    return Lookup(Input().mButtonCurrent, button) && !Lookup(Input().mButtonPrevious, button);
}
} // namespace controls
